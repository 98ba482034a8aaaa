#pragma once

#include "base/bytes/Bytes.h"
#include "map/layers/DecorationLayerFiles.h"

#include <vector>

namespace mapgen {

/// Writes the decoration layers' side files from the records that their readers give, at the newest versions or at
/// older ones that a test asks for: the sample world's files and the tests' fixtures.
namespace DecorationFileWriter {

/// Version 4 and up writes 32-bit template indices, version 3 16-bit ones; 2 and lower only the two leading words.
base::Bytes BigTiles(const QEL::Map::DecorationBigTileFile& file);
/// The header's minor version picks the fields; the culling flags are written only from minor 3 on and must then be
/// rows × columns.
base::Bytes Header(const QEL::Map::DecorationLayerHeader& header, bool decorationHeader);
base::Bytes RemovableObjects(const std::vector<QEL::Map::RemovableObjectRecord>& records);
base::Bytes BorderBigTiles(const QEL::Map::BorderBigTileFile& file);

} // namespace DecorationFileWriter

} // namespace mapgen
