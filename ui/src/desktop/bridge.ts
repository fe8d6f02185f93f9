import { createInvoke, type Fetch, type Invoke } from './command_transport';
import { EventChannel, type EventHandler, type OpenSocket, type Unlisten } from './event_channel';
import type { InterfaceEvent } from './interface_events';
import { createShellOperations, type ShellOperations } from './shell_operations';
import { fileReadAddress, tokenAddress, type WindowAddress } from './window_address';

/**
 * The one door of a window to the core: commands, events and local files, all on the loopback
 * transport of the window's own origin.
 */
export interface Bridge {
  readonly invoke: Invoke;
  /** Listens for an event to this window; resolves with the unlisten operation. */
  listen(event: string, handler: EventHandler): Promise<Unlisten>;
  /** Sends one of the interface's own events to every window. */
  emit(event: InterfaceEvent, payload?: unknown): Promise<void>;
  /** Sends one of the interface's own events to the windows with this label. */
  emitTo(label: string, event: InterfaceEvent, payload?: unknown): Promise<void>;
  /** The address through which the page loads a local file under the folders opened to it. */
  convertFileSrc(path: string, protocol?: string): string;
  /** Opening addresses and files, moving and closing this window, as its capabilities allow. */
  readonly shell: ShellOperations;
}

export interface Network {
  readonly fetch: Fetch;
  readonly openSocket: OpenSocket;
}

const EVENTS_PATH = '/events';
const DEFAULT_FILE_PROTOCOL = 'asset';

/** The file's absolute path below the protocol's prefix, each name percent-encoded. */
function fileAddressPath(protocol: string, path: string): string {
  const names = path.replace(/^\/+/, '').split('/').map(encodeURIComponent);
  return `/${protocol}/${names.join('/')}`;
}

export function createBridge(address: WindowAddress, network: Network): Bridge {
  const events = new EventChannel(tokenAddress(address, EVENTS_PATH, 'ws'), network.openSocket);
  return {
    invoke: createInvoke(address, network.fetch),
    listen: (event, handler) => events.listen(event, handler),
    emit: (event, payload) => events.emit(event, null, payload),
    emitTo: (label, event, payload) => events.emit(event, label, payload),
    convertFileSrc: (path, protocol = DEFAULT_FILE_PROTOCOL) => fileReadAddress(address, fileAddressPath(protocol, path)),
    shell: createShellOperations(address, network.fetch),
  };
}
