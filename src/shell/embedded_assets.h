#pragma once
// Table of the page assets, generated at build time from the built page.

namespace zorv::shell {

struct EmbeddedAsset {
  const char* key;            // absolute path, e.g. "/index.html"
  const unsigned char* data;  // Brotli bytes
  const unsigned long* size;
};

extern const EmbeddedAsset kEmbeddedAssets[];
extern const unsigned long kEmbeddedAssetCount;

}  // namespace zorv::shell
