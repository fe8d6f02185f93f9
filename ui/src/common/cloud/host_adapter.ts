import { openable_link } from '../openable_link';
import { join_web_address } from './web_address';

/** How the shared cloud screens reach the desktop: the web application's address, the browser and the clipboard. */
export interface HostAdapter {
  /** The web application's address, or null when none is set. */
  readonly publicOrigin: string | null;
  /** Opens an address in the user's browser. */
  readonly openUrl: (url: string) => Promise<void>;
  /** Puts text on the clipboard. */
  readonly copyText: (text: string) => Promise<void>;
  /**
   * Saves a file built in memory where the user chooses and gives its path; fails with
   * EXPORT_CANCELED when the user closes the save panel. Absent where files go to the browser.
   */
  readonly saveFile?: (blob: Blob, fileName: string) => Promise<string>;
  /** Opens stills of a recording at a web address, as the export draws its frames. Absent where no drawing service runs. */
  readonly openStillGrabber?: (videoUrl: string, durationMs: number) => Promise<StillGrabber>;
}

/** JPEG stills of a recording's screen at its own size, taken one after another. */
export interface StillGrabber {
  grab(timeMs: number): Promise<{ readonly blob: Blob; readonly width: number; readonly height: number }>;
  dispose(): void;
}

export const EXPORT_CANCELED = 'Export canceled';

/** The host's `saveFile` over the core's save panel: a closed panel (null) fails with EXPORT_CANCELED. */
export function save_file_through(saveExportFile: (blob: Blob, fileName: string) => Promise<unknown>) {
  return async (blob: Blob, fileName: string): Promise<string> => {
    const path = await saveExportFile(blob, fileName);
    if (typeof path !== 'string') throw new Error(EXPORT_CANCELED);
    return path;
  };
}

/** Whether a failed save was the user closing the panel, which is no error to report. */
export function is_canceled_save(error: unknown): boolean {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return /cancel/i.test(message);
}

/** Saves through the host when it can, else as a browser download of the same blob under the same name. */
export async function save_blob(host: Pick<HostAdapter, 'saveFile'>, blob: Blob, fileName: string, page: Document = document): Promise<void> {
  if (host.saveFile !== undefined) {
    await host.saveFile(blob, fileName);
    return;
  }
  const address = URL.createObjectURL(blob);
  try {
    const link = page.createElement('a');
    link.href = address;
    link.download = fileName;
    link.rel = 'noopener';
    page.body.append(link);
    link.click();
    link.remove();
  } finally {
    // The click starts the download at once; the address is no longer needed after this turn.
    setTimeout(() => URL.revokeObjectURL(address), 0);
  }
}

/** The full address of a private link's path: on the web application, else on this page's own origin. */
export function private_link_address(host: Pick<HostAdapter, 'publicOrigin'>, path: string, pageOrigin: string = window.location.origin): string {
  return join_web_address(host.publicOrigin ?? pageOrigin, path);
}

/**
 * Opens an address a backend reply handed over (a download, a submission, a GIPHY page) only
 * when it is an http or https address; gives false when it opened nothing.
 */
export function open_reply_address(host: Pick<HostAdapter, 'openUrl'>, address: unknown): boolean {
  const link = typeof address === 'string' ? openable_link(address) : null;
  if (link === null) return false;
  host.openUrl(link).catch(() => undefined);
  return true;
}
