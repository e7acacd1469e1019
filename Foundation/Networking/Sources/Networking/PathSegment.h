#pragma once

#include <string>
#include <string_view>

namespace mirevan {

// `id` as exactly one segment of a URL path: every byte but letters, digits, '-', '.', '_' and '~'
// is percent-encoded ('/' included), so an id cannot reach another resource. An empty id, "." and
// ".." would still name another resource once the path is resolved: for them it throws
// platform::ErrorObject (URL domain, bad URL). Every id placed in a request path goes through here.
std::string pathSegment(std::string_view id);

}  // namespace mirevan
