#pragma once
// Boost.Asio and Boost.Beast for the HTTP layer. Boost 1.74's Asio uses std::exchange without
// including <utility>, so that comes first, whatever the include sorting says.

// clang-format off
#include <utility>
#include <boost/asio.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
// clang-format on
