#include "server/StoreSeeder.h"

#include "server/ClientSettings.h"
#include "server/ContentLoader.h"

namespace server {

std::string StoreSeeder::seedIfNew(Store& store) {
    std::string line;
    if (store.revision() == 0) {
        // Servers starting together on one new store all find it empty; the import runs under
        // the store's lock, so only the first changes anything and says so.
        const ImportResult result = store.importContent(ContentLoader::bundled(), {});
        if (result.changedRows + result.removedRows > 0) {
            line = "seeded the store with the bundled content as revision " +
                   std::to_string(result.revision);
        }
    }
    if (!store.setting(ClientSettings::kVersion)) {
        store.setSetting(ClientSettings::kVersion, ClientSettings::defaultVersion());
    }
    return line;
}

}  // namespace server
