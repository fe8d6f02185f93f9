import type { Fetch } from './command_transport';
import { TransportError } from './command_transport';
import type { WindowAddress } from './window_address';

/** What a page may ask of the shell beyond commands, each as the window's capabilities allow. */
export interface ShellOperations {
  /** Opens an http, https, mailto or tel address in the desktop's default application. */
  openUrl(url: string): Promise<void>;
  /** Shows the files selected in their folder, in the file manager. */
  reveal(paths: readonly string[]): Promise<void>;
  /** Moves this window with the pointer until the primary button is released. */
  startDragging(): Promise<void>;
  /** Closes this window as if the user closed it. */
  closeWindow(): Promise<void>;
}

const TOKEN_HEADER = 'X-Vantorix-Token';

/** Rejects with the shell's sentence when it refuses (a JSON string body), else with the status. */
async function readShellAnswer(response: Response): Promise<void> {
  if (response.ok) return;
  const body = await response.text();
  let sentence: unknown = null;
  try {
    sentence = JSON.parse(body);
  } catch {
    // Not the shell's own answer: the status says what there is to say.
  }
  if (typeof sentence === 'string') throw sentence;
  throw new TransportError(response.status, body);
}

/** The shell operations over `POST /_shell/<operation>` on the window's origin, with its token. */
export function createShellOperations(address: WindowAddress, fetch: Fetch): ShellOperations {
  const post = async (operation: string, body: object): Promise<void> => {
    const response = await fetch(`${address.origin}/_shell/${operation}`, {
      method: 'POST',
      headers: { [TOKEN_HEADER]: address.token, 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
    return readShellAnswer(response);
  };
  return {
    openUrl: (url) => post('open-url', { url }),
    reveal: (paths) => post('reveal', { paths }),
    startDragging: () => post('start-dragging', {}),
    closeWindow: () => post('close-window', {}),
  };
}
