import { CapturePrefWriter } from '../../common/capture_pref_writer';
import { SafeStorage } from '../../common/safe_storage';
import { MemoryStorage } from '../../common/testing/memory_storage';
import type { Bridge } from '../bridge';
import { create_desktop_api } from '../desktop_api';
import type { EventHandler } from '../event_channel';
import { create_event_listeners } from '../event_listeners';
import { DEFAULT_PLATFORM_INFO, type PlatformInfo } from '../platform_info';
import type { WindowServices } from '../window_context';

/** Answers a command's arguments (a raw-body command's bytes, with its headers), or throws the core's sentence. */
export type CommandHandler = (args: Record<string, unknown>, headers: Readonly<Record<string, string>>) => unknown;

/**
 * A stand-in for the core behind a window's bridge: commands answered by the handlers given (any
 * other fails with the shell's not-found sentence, as an unserved command does), events delivered
 * to the page's listeners with `emit`, every call recorded.
 */
export class FakeCore {
  readonly calls: { readonly command: string; readonly args: Record<string, unknown>; readonly headers: Readonly<Record<string, string>> }[] = [];
  /** The shell operations the page asked for, in order. */
  readonly shellCalls: { readonly operation: string; readonly value: string }[] = [];
  private readonly handlers = new Map<string, Set<EventHandler>>();
  private nextEventId = 1;
  /** Holds registrations back until `releaseListens` when set. */
  holdListens = false;
  private readonly heldListens: (() => void)[] = [];

  constructor(private readonly commands: Readonly<Record<string, CommandHandler>> = {}) {}

  readonly bridge: Bridge = {
    invoke: async (command, payload, options) => {
      const args = (payload ?? {}) as Record<string, unknown>;
      this.calls.push({ command, args, headers: options?.headers ?? {} });
      const handler = this.commands[command];
      if (handler === undefined) throw `Command ${command} not found`;
      return handler(args, options?.headers ?? {});
    },
    listen: (event, handler) => {
      const handlers = this.handlers.get(event) ?? new Set<EventHandler>();
      this.handlers.set(event, handlers);
      const register = () => handlers.add(handler);
      const unlisten = () => handlers.delete(handler);
      if (!this.holdListens) {
        register();
        return Promise.resolve(() => void unlisten());
      }
      return new Promise((resolve) =>
        this.heldListens.push(() => {
          register();
          resolve(() => void unlisten());
        }),
      );
    },
    emit: async (event, payload) => this.emit(event, payload),
    emitTo: async () => undefined,
    convertFileSrc: (path) => `asset:${path}`,
    shell: {
      openUrl: async (url) => void this.shellCalls.push({ operation: 'open-url', value: url }),
      reveal: async (paths) => void this.shellCalls.push({ operation: 'reveal', value: paths.join('\n') }),
      startDragging: async () => void this.shellCalls.push({ operation: 'start-dragging', value: '' }),
      closeWindow: async () => void this.shellCalls.push({ operation: 'close-window', value: '' }),
    },
  };

  releaseListens(): void {
    for (const release of this.heldListens.splice(0)) release();
  }

  /** Delivers an event to the page as the core would. */
  emit(event: string, payload: unknown): void {
    for (const handler of [...(this.handlers.get(event) ?? [])]) handler({ event, id: this.nextEventId++, payload });
  }

  listenerCount(event: string): number {
    return this.handlers.get(event)?.size ?? 0;
  }

  /** The headers of each call of a raw-body command, in order. */
  headersOf(command: string): Readonly<Record<string, string>>[] {
    return this.calls.filter((call) => call.command === command).map((call) => call.headers);
  }

  callsOf(command: string): Record<string, unknown>[] {
    return this.calls.filter((call) => call.command === command).map((call) => call.args);
  }

  services(platform: PlatformInfo = DEFAULT_PLATFORM_INFO): WindowServices {
    return {
      bridge: this.bridge,
      desktop_api: create_desktop_api(this.bridge),
      listeners: create_event_listeners(this.bridge),
      platform,
      capturePrefs: new CapturePrefWriter(new SafeStorage(() => new MemoryStorage())),
    };
  }
}
