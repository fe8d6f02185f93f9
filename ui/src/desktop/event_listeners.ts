import type { Bridge } from './bridge';
import type { Unlisten } from './event_channel';

/** Events whose handler receives the payload as the emitting side sent it. */
const PAYLOAD_EVENTS = [
  'vantorix-update',
  'vantorix-account',
  'vantorix-sign-in-error',
  'area-selected',
  'area-state',
  'capture-stack-changed',
  'screenshot-edited',
  'scroll-capture-progress',
  'project-edited',
  'project-renamed',
  'sop-capture-state',
  'sop-edited',
  'window-selected',
  'import-progress',
  'import-started',
  'transcription-progress',
  'desktop-link',
  'upload-progress',
] as const;

/** Events that only say that something happened. */
const SIGNAL_EVENTS = ['area-cancelled', 'screenshots-changed', 'export-close-requested'] as const;

/** Events whose handler receives one text member of the payload. */
const FIELD_EVENTS = { 'open-sop': 'id', 'open-project': 'projectId' } as const;

const GLOBAL_SHORTCUT = 'global-shortcut';
const OPEN_SETTINGS = 'open-settings';
const FILE_DROP = 'file-drop';
const FILE_DROP_TYPES: ReadonlySet<string> = new Set(['enter', 'over', 'leave', 'drop']);

/** Files dragged onto the window: entering, moving over, leaving it, or let go with their paths. */
export interface FileDrop {
  readonly type: 'enter' | 'over' | 'leave' | 'drop';
  readonly paths: readonly string[];
}

type ListenName<Event extends string> = `on_${Underscored<Event>}`;
type Underscored<Text extends string> = Text extends `${infer Head}-${infer Tail}` ? `${Head}_${Underscored<Tail>}` : Text;

type Listen<Handler> = (handler: Handler) => Promise<Unlisten>;

export type EventListeners = {
  readonly [Event in (typeof PAYLOAD_EVENTS)[number] as ListenName<Event>]: Listen<(payload: unknown) => void>;
} & {
  readonly [Event in (typeof SIGNAL_EVENTS)[number] as ListenName<Event>]: Listen<() => void>;
} & {
  readonly [Event in keyof typeof FIELD_EVENTS as ListenName<Event>]: Listen<(value: string) => void>;
} & {
  /** `immediate` is true unless the payload says exactly false. */
  readonly on_global_shortcut: Listen<(action: string, immediate: boolean) => void>;
  /** The section to open, or null for the settings' top when the payload names none. */
  readonly on_open_settings: Listen<(section: string | null) => void>;
  /** The window's file drags; a payload of another form is not delivered. */
  readonly on_file_drop: Listen<(drop: FileDrop) => void>;
};

function listenName(event: string): string {
  return `on_${event.replaceAll('-', '_')}`;
}

function member(payload: unknown, key: string): unknown {
  return typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>)[key] : undefined;
}

function file_drop(payload: unknown): FileDrop | null {
  const type = member(payload, 'type');
  const paths = member(payload, 'paths') ?? [];
  if (typeof type !== 'string' || !FILE_DROP_TYPES.has(type)) return null;
  if (!Array.isArray(paths) || !paths.every((path): path is string => typeof path === 'string')) return null;
  return { type: type as FileDrop['type'], paths };
}

/**
 * One listen function per core event, each listening on any target and resolving with the
 * unlisten operation. A payload without the text member a handler takes is not delivered.
 */
export function create_event_listeners(bridge: Pick<Bridge, 'listen'>): EventListeners {
  const listeners: Record<string, Listen<never>> = {};
  for (const event of PAYLOAD_EVENTS) {
    listeners[listenName(event)] = (handler: (payload: unknown) => void) =>
      bridge.listen(event, (message) => handler(message.payload));
  }
  for (const event of SIGNAL_EVENTS) {
    listeners[listenName(event)] = (handler: () => void) => bridge.listen(event, () => handler());
  }
  for (const [event, key] of Object.entries(FIELD_EVENTS)) {
    listeners[listenName(event)] = (handler: (value: string) => void) =>
      bridge.listen(event, (message) => {
        const value = member(message.payload, key);
        if (typeof value === 'string') handler(value);
      });
  }
  listeners[listenName(GLOBAL_SHORTCUT)] = (handler: (action: string, immediate: boolean) => void) =>
    bridge.listen(GLOBAL_SHORTCUT, (message) => {
      const action = member(message.payload, 'action');
      if (typeof action === 'string') handler(action, member(message.payload, 'immediate') !== false);
    });
  listeners[listenName(OPEN_SETTINGS)] = (handler: (section: string | null) => void) =>
    bridge.listen(OPEN_SETTINGS, (message) => {
      const section = member(message.payload, 'section');
      handler(typeof section === 'string' ? section : null);
    });
  listeners[listenName(FILE_DROP)] = (handler: (drop: FileDrop) => void) =>
    bridge.listen(FILE_DROP, (message) => {
      const drop = file_drop(message.payload);
      if (drop !== null) handler(drop);
    });
  // Built from the same tables that the type is mapped from, so every listen function is there.
  return listeners as unknown as EventListeners;
}
