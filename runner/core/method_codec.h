#pragma once
// The few messages of the runner's channels in the standard method codec, byte for byte as the app's
// codec reads them: a method call is the method name then one value; a reply is byte 0 then the value
// (success) or nothing at all (not implemented). Only the values these channels carry are written and
// read: null, booleans, 32-bit integers, texts, lists and maps with text keys.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runner::codec {

using Bytes = std::vector<std::uint8_t>;

struct Value
{
    enum class Kind { Null, Bool, Int, Text, List, Map };
    Kind kind = Kind::Null;
    bool flag = false;
    std::int32_t number = 0;
    std::string text;
    std::vector<Value> items;                       // List
    std::vector<std::pair<std::string, Value>> map; // Map, text keys in order

    static Value null() { return {}; }
    static Value of(std::string text);
    static Value ofMap(std::vector<std::pair<std::string, Value>> entries);
    bool operator==(const Value&) const = default;
};

struct MethodCall
{
    std::string method;
    Value arguments;
};

Bytes encodeValue(const Value& value);
Bytes encodeMethodCall(std::string_view method, const Value& arguments);
// Nothing when the bytes are not one method call (a name that is not a text, an unknown type, bytes
// missing or left over).
std::optional<MethodCall> decodeMethodCall(const std::uint8_t* data, std::size_t size);
Bytes successEnvelope(const Value& result = Value::null());
// The empty reply: the app's messenger reads it as "not implemented".
inline Bytes notImplemented() { return {}; }

// The scan channel's name and methods.
inline constexpr std::string_view kScanChannel = "io.brackwell.io_brackwell_pos/flutter_barcode_scan";
inline constexpr std::string_view kScanResult = "scan_result";
inline constexpr std::string_view kStartListening = "startListening";
inline constexpr std::string_view kStopListening = "stopListening";

} // namespace runner::codec
