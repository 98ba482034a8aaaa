/*
 * Opens config files as keyed blobs and decodes constant texts from them. LoadConfigBytes turns a
 * missing, empty or malformed file into a logged error and an empty optional. The two callers
 * treat that differently: LoadConstConfig throws, while LoadLanguage returns an empty map.
 */
#include "config/store/ConfigUtil.h"

#include "base/bytes/ByteReader.h"
#include "base/files/Path.h"
#include "base/log/StackTrace.h"
#include "config/codec/CodecUtil.h"
#include "core/log/D.h"

#include <stdexcept>

namespace Cfg::ConfigUtil {

template <class Key>
std::optional<RowBlobs<Key>> LoadConfigBytes(const std::string& filename,
                                             const std::function<void(ByteReader&)>& beforeLoad,
                                             const FileSource& source)
{
    std::optional<Bytes> file = ReadFrom(source, filename);
    if (!file || file->empty()) {
        QEL::D::Error("Load config {0} bytes failed!", filename);
        return std::nullopt;
    }
    // The constructor runs `beforeLoad` as well, so an exception from a damaged index block ends
    // here just like one from the keys or offsets.
    try {
        return RowBlobs<Key>(std::move(*file), beforeLoad);
    } catch (const std::exception& error) {
        // C++ keeps no trace in the error: this one runs from the reader out to the table's first user.
        QEL::D::Error("配置{0}读取失败, 读尝试重新生成配置文件, 错误信息: \r\n{1}\r\n{2}", Path::GetFileName(filename),
                      error.what(), base::StackTrace());
        return std::nullopt;
    }
}

// The template's body is visible only in this file, so each key type that callers use needs an
// instantiation here; without it they fail to link.
template std::optional<RowBlobs<int32_t>> LoadConfigBytes(const std::string&, const std::function<void(ByteReader&)>&,
                                                          const FileSource&);
template std::optional<RowBlobs<int64_t>> LoadConfigBytes(const std::string&, const std::function<void(ByteReader&)>&,
                                                          const FileSource&);
template std::optional<RowBlobs<std::string>>
LoadConfigBytes(const std::string&, const std::function<void(ByteReader&)>&, const FileSource&);

std::unordered_map<std::string, std::string> LoadConstConfig(const std::string& filename, const FileSource& source)
{
    const auto file = LoadConfigBytes<std::string>(filename, {}, source);
    if (!file) {
        throw std::runtime_error(Format("the constants of {0} cannot be loaded", filename));
    }
    std::unordered_map<std::string, std::string> texts(file->Count());
    for (size_t i = 0; i < file->Count(); ++i) {
        // Key and blob share the position `i`. Keys cannot repeat here, since RowBlobs refuses a
        // file with two equal ones.
        ByteReader reader(file->BlobAt(i));
        texts.emplace(file->KeyAt(i), CodecUtil::DecodeString(reader));
    }
    return texts;
}

std::unordered_map<std::string, Bytes> LoadLanguage(const std::string& filename)
{
    std::unordered_map<std::string, Bytes> texts;
    if (const auto file = LoadConfigBytes<std::string>(filename)) {
        for (size_t i = 0; i < file->Count(); ++i) {
            const ByteSpan blob = file->BlobAt(i);
            // The bytes are copied out because the blob points into the buffer of `file`, which is
            // gone once this block ends.
            texts.try_emplace(file->KeyAt(i), blob.begin(), blob.end());
        }
    }
    return texts;
}

} // namespace Cfg::ConfigUtil
