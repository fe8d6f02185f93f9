import { startCloudStandIns } from './cloud_stand_ins.js';
import { FRAME_QUERIES } from './frame_queries.js';
import { openSignedInMainPage } from './signed_in_main_page.js';
import { attachSyncBackend } from './sync_backend.js';

/**
 * The main window signed in to the stand-ins, set to their addresses, with the backend's
 * functions served by `queries`, `mutations` and `actions` (made from the started stand-ins, whose web
 * address some answers name). Every call is logged; `calls(path)` gives the arguments sent to
 * one function, in order. `refresh` answers every live query again after a test changed the store.
 */
export async function openCloudScreen({ features = {}, functions, width = 1440, height = 900 }) {
  const cloud = await startCloudStandIns({ sessionMode: true, features });
  const log = [];
  const logged = (handlers) => Object.fromEntries(Object.entries(handlers).map(([path, run]) => [path, (request) => (log.push({ path, args: request.args }), run(request))]));
  let sync;
  const refresh = () => sync.refresh();
  const { queries = {}, mutations = {}, actions = {} } = functions({ web: cloud.web.url, refresh });
  sync = attachSyncBackend(cloud.backend.server, {
    accepts: (token) => cloud.state.issued.includes(token),
    queries: logged({ ...FRAME_QUERIES, ...queries }),
    mutations: logged(mutations),
    actions: logged(actions),
  });
  let opened;
  try {
    opened = await openSignedInMainPage(cloud, { width, height });
    await opened.played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url, organizations: false } });
    await opened.page.reload();
  } catch (error) {
    sync.close();
    await opened?.close();
    await cloud.close();
    throw error;
  }
  return {
    cloud,
    app: opened.app,
    page: opened.page,
    refresh,
    calls: (path) => log.filter((call) => call.path === path).map((call) => call.args),
    close: async () => {
      sync.close();
      await opened.close();
      await cloud.close();
    },
  };
}
