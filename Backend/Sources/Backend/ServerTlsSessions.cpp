#include "Backend/Detail/ServerSessions.h"

namespace mirevan::backend {

template void Server::State::accept<detail::TlsStream>(detail::tcp::acceptor&);

}  // namespace mirevan::backend
