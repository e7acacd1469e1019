#pragma once

#include <string>
#include <string_view>

namespace mirevan {

// The identifier table and collection cells register under: the last dot-separated piece of the
// class's platform name ("Mirevan.Chat.ReactionCell" gives "ReactionCell").
std::string reuseIdentifier(std::string_view platformClassName);

}  // namespace mirevan
