#pragma once

/// The locations that the shader prelude gives its vertex inputs.
namespace engine::VertexAttribute {

constexpr unsigned Position = 0;
constexpr unsigned Normal = 1;
constexpr unsigned Color = 2;
/// Four, one for each uv set.
constexpr unsigned FirstUv = 3;
/// Four, one for each column.
constexpr unsigned FirstOfInstanceMatrix = 7;

} // namespace engine::VertexAttribute
