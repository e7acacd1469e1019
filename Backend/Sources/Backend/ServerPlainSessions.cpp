#include "Backend/Detail/ServerSessions.h"

namespace mirevan::backend {

template void Server::State::accept<detail::PlainStream>(detail::tcp::acceptor&);

}  // namespace mirevan::backend
