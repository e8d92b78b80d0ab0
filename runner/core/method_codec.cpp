#include "method_codec.h"

namespace runner::codec {
namespace {

enum Type : std::uint8_t { Null = 0, True = 1, False = 2, Int32 = 3, String = 7, List = 12, Map = 13 };

void writeSize(Bytes& out, std::size_t size)
{
    if (size < 254) {
        out.push_back(static_cast<std::uint8_t>(size));
    } else if (size <= 0xFFFF) {
        out.push_back(254);
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size >> 8));
    } else {
        out.push_back(255);
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(size >> shift));
    }
}

void writeText(Bytes& out, std::string_view text)
{
    out.push_back(String);
    writeSize(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
}

void write(Bytes& out, const Value& value)
{
    switch (value.kind) {
    case Value::Kind::Null:
        out.push_back(Null);
        break;
    case Value::Kind::Bool:
        out.push_back(value.flag ? True : False);
        break;
    case Value::Kind::Int:
        out.push_back(Int32);
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value.number) >> shift));
        break;
    case Value::Kind::Text:
        writeText(out, value.text);
        break;
    case Value::Kind::List:
        out.push_back(List);
        writeSize(out, value.items.size());
        for (const Value& item : value.items)
            write(out, item);
        break;
    case Value::Kind::Map:
        out.push_back(Map);
        writeSize(out, value.map.size());
        for (const auto& [key, item] : value.map) {
            writeText(out, key);
            write(out, item);
        }
        break;
    }
}

class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos == m_size; }

    std::optional<Value> value(int depth = 0)
    {
        // Nesting this deep is no message of these channels; stop before the stack does.
        if (depth > 16 || m_pos >= m_size)
            return std::nullopt;
        switch (m_data[m_pos++]) {
        case Null:
            return Value::null();
        case True:
        case False:
            return Value{.kind = Value::Kind::Bool, .flag = m_data[m_pos - 1] == True};
        case Int32: {
            if (m_size - m_pos < 4)
                return std::nullopt;
            std::uint32_t n = 0;
            for (int i = 0; i < 4; ++i)
                n |= std::uint32_t(m_data[m_pos++]) << (8 * i);
            return Value{.kind = Value::Kind::Int, .number = static_cast<std::int32_t>(n)};
        }
        case String: {
            auto text = this->text();
            if (!text)
                return std::nullopt;
            return Value::of(std::move(*text));
        }
        case List: {
            const auto count = size();
            if (!count)
                return std::nullopt;
            Value list{.kind = Value::Kind::List};
            for (std::size_t i = 0; i < *count; ++i) {
                auto item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                list.items.push_back(std::move(*item));
            }
            return list;
        }
        case Map: {
            const auto count = size();
            if (!count)
                return std::nullopt;
            Value map{.kind = Value::Kind::Map};
            for (std::size_t i = 0; i < *count; ++i) {
                auto key = value(depth + 1);
                auto item = key && key->kind == Value::Kind::Text ? value(depth + 1) : std::nullopt;
                if (!item)
                    return std::nullopt;
                map.map.emplace_back(std::move(key->text), std::move(*item));
            }
            return map;
        }
        default:
            return std::nullopt;
        }
    }

private:
    std::optional<std::size_t> size()
    {
        if (m_pos >= m_size)
            return std::nullopt;
        const std::uint8_t first = m_data[m_pos++];
        const int extra = first == 254 ? 2 : first == 255 ? 4 : 0;
        if (extra == 0)
            return first;
        if (m_size - m_pos < std::size_t(extra))
            return std::nullopt;
        std::size_t n = 0;
        for (int i = 0; i < extra; ++i)
            n |= std::size_t(m_data[m_pos++]) << (8 * i);
        // A count cannot exceed what is left: each element takes at least one byte.
        if (n > m_size - m_pos)
            return std::nullopt;
        return n;
    }

    std::optional<std::string> text()
    {
        const auto length = size();
        if (!length || m_size - m_pos < *length)
            return std::nullopt;
        std::string out(reinterpret_cast<const char*>(m_data + m_pos), *length);
        m_pos += *length;
        return out;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace

Value Value::of(std::string text) { return Value{.kind = Kind::Text, .text = std::move(text)}; }

Value Value::ofMap(std::vector<std::pair<std::string, Value>> entries)
{
    return Value{.kind = Kind::Map, .map = std::move(entries)};
}

Bytes encodeValue(const Value& value)
{
    Bytes out;
    write(out, value);
    return out;
}

Bytes encodeMethodCall(std::string_view method, const Value& arguments)
{
    Bytes out;
    writeText(out, method);
    write(out, arguments);
    return out;
}

std::optional<MethodCall> decodeMethodCall(const std::uint8_t* data, std::size_t size)
{
    Reader reader(data, size);
    auto name = reader.value();
    if (!name || name->kind != Value::Kind::Text)
        return std::nullopt;
    auto arguments = reader.value();
    if (!arguments || !reader.atEnd())
        return std::nullopt;
    return MethodCall{std::move(name->text), std::move(*arguments)};
}

Bytes successEnvelope(const Value& result)
{
    Bytes out{0};
    write(out, result);
    return out;
}

} // namespace runner::codec
