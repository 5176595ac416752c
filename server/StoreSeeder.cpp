/*
 * Fills a store still at revision 0 with the bundled content and sets the default version where
 * none is stored.
 */
#include "server/StoreSeeder.h"

#include "server/ClientSettings.h"
#include "server/ContentLoader.h"

namespace server {

std::string StoreSeeder::seedIfNew(Store& store) {
    std::string line;
    if (store.revision() == 0) {
        const ImportResult result = store.importContent(ContentLoader::bundled(), {});
        line = "seeded the store with the bundled content as revision " +
               std::to_string(result.revision);
    }
    // Checked apart from the revision, so an existing version setting is kept.
    if (!store.setting(ClientSettings::kVersion)) {
        store.setSetting(ClientSettings::kVersion, ClientSettings::defaultVersion());
    }
    return line;
}

}  // namespace server
