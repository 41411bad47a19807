// Heavy library and standard headers, parsed once per target instead of once per file.
// Only outside headers belong here: project headers change often, and every file must still
// name what it uses (a build without precompiled headers, -DHAULAGE_PCH=OFF, checks that).
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
