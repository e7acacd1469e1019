#pragma once

#include <map>
#include <string>

namespace mirevan {

// The object layer's face of the analytics facade.
class QZAnalytics {
public:
    static void track(const std::string& eventName);
    static void track(const std::string& eventName, const std::map<std::string, std::string>& properties);

    // Marks a test build; the program sets it to false at launch.
    static void setBuiltForTests(bool builtForTests);
    static bool isBuiltForTests();
};

}  // namespace mirevan
