import '../common/ui/theme.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { CapturePrefWriter } from '../common/capture_pref_writer';
import { SafeStorage } from '../common/safe_storage';
import { sync_capture_prefs } from '../desktop/capture_prefs_sync';
import { install_drag_regions } from '../desktop/drag_regions';
import { install_opener_links } from '../desktop/opener_links';
import { load_platform_info } from '../desktop/platform_info';
import { browserNetwork, create_window_client } from '../desktop/window_client';
import { WindowProvider } from '../desktop/window_context';
import { WindowView } from './window_view';
import { select_window_view } from './window_views';
import { startWindow } from '../desktop/window_start';

const container = document.getElementById('root');
if (container === null) {
  throw new Error('index.html has no #root element to render into.');
}

const client = create_window_client(window.location.href, browserNetwork());
install_opener_links(window, client.bridge.shell.openUrl);
install_drag_regions(window, client.bridge.shell.startDragging);
const storage = new SafeStorage(() => window.localStorage);
const capturePrefs = new CapturePrefWriter(storage);

const syncCapturePrefs = () =>
  sync_capture_prefs({
    invoke: client.bridge.invoke,
    storage,
    writer: capturePrefs,
    onStorageChange: (handler) => window.addEventListener('storage', (change) => handler(change.key, change.newValue)),
  });

void startWindow(syncCapturePrefs, () => load_platform_info(() => client.desktop_api.platformInfo())).then((platform) => {
  createRoot(container).render(
    <StrictMode>
      <WindowProvider services={{ ...client, platform, capturePrefs }}>
        <WindowView view={select_window_view(window.location.hash)} />
      </WindowProvider>
    </StrictMode>,
  );
});
