#include "adapter/EepromWordFile.h"

#include "platform/base/HexNumber.h"

#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace adapter {
namespace {

constexpr std::size_t kWordChars = 4;
// Tokens that begin at or above this byte are not text (a byte-order mark, say): they end the parse
// quietly.
constexpr BYTE kFirstNonTextByte = 0x7B;

bool IsSeparator(BYTE c)
{
    return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r';
}

// Closes the descriptor on every path out.
class OpenFile {
public:
    explicit OpenFile(int fd) : m_fd(fd) {}
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

WordParse ParseWords(std::span<const BYTE> text, std::span<WORD> buffer)
{
    WordParse parse;
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && IsSeparator(text[at]))
            ++at;
        if (at == text.size())
            return parse;
        std::size_t end = at;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        std::span<const BYTE> const token = text.subspan(at, end - at);
        if (token.size() != kWordChars) {
            parse.sizeError = token.front() < kFirstNonTextByte;
            return parse;
        }
        if (static_cast<std::size_t>(parse.count) == buffer.size())
            return parse;
        buffer[static_cast<std::size_t>(parse.count++)] = static_cast<WORD>(base::ParseHexNumber(token));
        at = end;
    }
}

// Only a regular file is a word file. It is opened without blocking, so a named pipe or a device is
// refused at once rather than holding the page until someone writes to it.
WordFileRead ReadWordFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes)
{
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    const int fd = file.get();
    if (fd < 0)
        return WordFileRead::CannotOpen;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return WordFileRead::CannotOpen;
    try {
        // One byte more than a word file may hold tells a file that is too large.
        bytes.resize(kMaxWordFileBytes + 1);
    } catch (const std::bad_alloc&) {
        return WordFileRead::NoMemory;
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return WordFileRead::CannotRead;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes.size() > kMaxWordFileBytes ? WordFileRead::TooLarge : WordFileRead::Read;
}

WordFileLoad LoadWordFile(const std::filesystem::path& path, std::span<WORD> buffer)
{
    WordFileLoad load;
    std::vector<std::uint8_t> text;
    load.read = ReadWordFile(path, text);
    if (load.read == WordFileRead::Read)
        load.parse = ParseWords(text, buffer);
    return load;
}

} // namespace adapter
