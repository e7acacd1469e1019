#include <Mirevan/Model/Entities/QZBotEntity.h>
#include <Mirevan/Services/DialogVersion/QZDialogVersionModel.h>

namespace mirevan {

QZDialogVersionModel::QZDialogVersionModel(std::optional<std::string> versionId,
                                           std::optional<std::string> versionName, bool setupAvailable)
    : versionId_(std::move(versionId)),
      versionName_(std::move(versionName)),
      setupAvailable_(setupAvailable) {}

QZDialogVersionModel QZDialogVersionModel::modelWithBot(const QZBotEntity& bot) {
    return {bot.dialogVersionId, bot.dialogVersionName, bot.dialogVersionSetupAvailable};
}

}  // namespace mirevan
