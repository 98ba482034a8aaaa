/*
 * Keeps the cache as encoded engine data, converted through reflection. Reading and writing both
 * register the records first, because the conversion finds the fields by that registration.
 */
#include "baker/BakeCache.h"

#include "base/files/File.h"
#include "engine/reflect/DataCodec.h"
#include "engine/reflect/DataReader.h"
#include "engine/reflect/DataWriter.h"
#include "engine/reflect/Reflect.h"

namespace baker {

namespace {

void RegisterRecords()
{
    using Record = BakeCache::BundleRecord;
    Reflect<Record>("BakeCache.BundleRecord")
        .Field("Signature", &Record::Signature)
        .Field("Inputs", &Record::Inputs)
        .Field("FileHash", &Record::FileHash)
        .Field("Dependencies", &Record::Dependencies);
    Reflect<BakeCache>("BakeCache").Field("Bundles", &BakeCache::Bundles).Field("Files", &BakeCache::Files);
}

} // namespace

BakeCache BakeCache::Read(const std::string& path)
{
    RegisterRecords();
    // On any failure a fresh, empty cache is returned, not the half-filled one. Without records
    // every bundle is baked again, and with no file list nothing counts as a leftover to delete.
    try {
        BakeCache cache;
        DataReader().ReadValue(kValueType<BakeCache>, &cache, DecodeData(File::ReadBytes(path)));
        return cache;
    } catch (const std::exception&) {
        return {};
    }
}

void BakeCache::Write(const std::string& path) const
{
    RegisterRecords();
    File::WriteBytes(path, EncodeData(ToData(*this)));
}

} // namespace baker
