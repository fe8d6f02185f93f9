import { startApplication } from './application.js';
import { startBrowser } from './browser.js';
import { showDesktopPicture } from './desktop_picture.js';
import { startDesktopSession } from './desktop_session.js';
import { PlayedLibraryWindow } from './library_window.js';

/**
 * A desktop to capture from: a private X server showing the desktop picture, the headless
 * application on it with its recorder window played to call commands, and a browser for the
 * windows under test. `stop` ends everything in reverse order, also what started before a failure.
 */
export async function startCaptureDesktop() {
  const parts = {};
  parts.stop = async () => {
    parts.recorder?.close();
    await parts.browser?.close();
    await parts.app?.stop();
    await parts.picture?.stop();
    await parts.session?.stop();
  };
  try {
    parts.session = await startDesktopSession();
    parts.picture = await showDesktopPicture(parts.session.env.DISPLAY);
    parts.app = await startApplication({ env: parts.session.env });
    const bar = await parts.app.hostLine('the recorder bar', (line) => line.op === 'create' && line.label === 'recorder');
    parts.recorder = await PlayedLibraryWindow.open(bar.url);
    parts.browser = await startBrowser();
  } catch (failure) {
    await parts.stop();
    throw failure;
  }
  return parts;
}
