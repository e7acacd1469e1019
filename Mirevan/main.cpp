#include <Mirevan/QZAppDelegate.h>
#include <Mirevan/QZMainModule.h>
#include <Mirevan/Services/Session/QZKeys.h>

#include <UI/Kit/UIApplicationMain.h>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        // Without the service keys the server refuses every request: stop before anything runs.
        mirevan::QZKeys::requireServiceKeys();
    } catch (const std::exception& error) {
        std::cerr << "mirevan: " << error.what() << '\n';
        return 1;
    }
    mirevan::setDefaultInjector(mirevan::makeObjectInjector({std::make_shared<mirevan::QZProdMainModule>()}));
    return platform::ui::UIApplicationMain<mirevan::QZAppDelegate>(argc, argv);
}
