#pragma once
// The JSON value of the server's requests and replies, which records are read
// from and written to. Keys keep the order they were written in.

#include <nlohmann/json.hpp>

namespace servidor {

using Json = nlohmann::ordered_json;

}  // namespace servidor
