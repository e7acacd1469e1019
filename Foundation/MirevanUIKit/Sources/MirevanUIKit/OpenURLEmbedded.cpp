#include <MirevanUIKit/OpenURLEmbedded.h>

#include <UI/OpenURL.h>

namespace mirevan {

namespace ui = platform::ui;

ui::Modifier openURLsEmbedded() {
    return ui::transformEnvironment([](ui::EnvironmentValues& env) {
        auto embedded = env.get<OpenURLEmbeddedActionKey>();
        env.set<ui::OpenURLActionKey>(ui::OpenURLAction([embedded](const platform::URL& url) {
            embedded(url);
            return ui::OpenURLAction::Result::handled;
        }));
    });
}

}  // namespace mirevan
