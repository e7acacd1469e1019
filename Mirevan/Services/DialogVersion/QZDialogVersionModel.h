#pragma once

#include <optional>
#include <string>

namespace mirevan {

class QZBotEntity;

// The bot's current dialog version and whether the user may change it, as stored with the bot.
class QZDialogVersionModel {
public:
    QZDialogVersionModel(std::optional<std::string> versionId, std::optional<std::string> versionName,
                         bool setupAvailable);

    static QZDialogVersionModel modelWithBot(const QZBotEntity& bot);

    const std::optional<std::string>& versionId() const { return versionId_; }
    const std::optional<std::string>& versionName() const { return versionName_; }
    bool setupAvailable() const { return setupAvailable_; }

    friend bool operator==(const QZDialogVersionModel&, const QZDialogVersionModel&) = default;

private:
    std::optional<std::string> versionId_;
    std::optional<std::string> versionName_;
    bool setupAvailable_;
};

}  // namespace mirevan
