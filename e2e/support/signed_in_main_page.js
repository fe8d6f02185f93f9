import { signInToStandIns } from './cloud_sign_in.js';
import { PlayedLibraryWindow } from './library_window.js';
import { openMainPage } from './main_page.js';
import { startSecretService } from './secret_service.js';

/**
 * The main window in Chromium at the given size (the application started with `env` beside the
 * test's own), signed in to the stand-ins with the session kept in a Secret Service of its own; `close` ends the window, the application and the keyring.
 */
export async function openSignedInMainPage(cloud, { width = 1280, height = 860, env = {} } = {}) {
  const keyring = await startSecretService();
  let opened;
  let played;
  const close = async () => {
    played?.close();
    await opened?.close();
    await keyring.close();
  };
  try {
    opened = await openMainPage({ env: { ...env, DBUS_SESSION_BUS_ADDRESS: keyring.environment.DBUS_SESSION_BUS_ADDRESS } });
    await opened.page.setViewportSize({ width, height });
    played = await PlayedLibraryWindow.open(opened.app.mainUrl);
    await signInToStandIns(opened.app, played, cloud);
  } catch (error) {
    await close();
    throw error;
  }
  return { app: opened.app, page: opened.page, played, close };
}

/** Points the signed-in window's connection settings at the stand-ins (organisations off) and reloads its page. */
export async function pointAtStandIns(opened, cloud) {
  await opened.played.invoke('save_settings', { settings: { webUrl: cloud.web.url, convexUrl: cloud.backend.url, organizations: false } });
  await opened.page.reload();
}
