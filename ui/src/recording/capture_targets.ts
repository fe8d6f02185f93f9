import type { AreaSelection } from '../desktop/desktop_api';

/** One display of `list_displays`, in global points. */
export interface DisplayEntry {
  readonly id: number;
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly isMain: boolean;
  readonly isBuiltin: boolean;
  readonly hasPointer: boolean;
}

/** One window of `list_windows`. */
export interface WindowEntry {
  readonly id: number;
  readonly title: string;
  readonly appName: string;
  readonly width: number;
  readonly height: number;
  readonly thumbnail: string | null;
}

/** A window remembered across runs: its application and title, never its id. */
export interface StoredWindow {
  readonly appName: string;
  readonly title: string;
}

/** What a capture command records or photographs. */
export type CaptureSource =
  | { readonly kind: 'display'; readonly displayId: number }
  | { readonly kind: 'window'; readonly windowId: number }
  | ({ readonly kind: 'area' } & AreaSelection);

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isFiniteNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/** The displays of a `list_displays` reply; entries that are not displays are dropped. */
export function readDisplays(reply: unknown): DisplayEntry[] {
  if (!Array.isArray(reply)) return [];
  return reply.filter(
    (entry): entry is DisplayEntry =>
      isObject(entry) && ['id', 'x', 'y', 'width', 'height'].every((key) => isFiniteNumber(entry[key])),
  );
}

/** The windows of a `list_windows` reply; null when the reply is not a list. */
export function readWindows(reply: unknown): WindowEntry[] | null {
  if (!Array.isArray(reply)) return null;
  return reply.filter(
    (entry): entry is WindowEntry =>
      isObject(entry) && isFiniteNumber(entry['id']) && typeof entry['appName'] === 'string',
  );
}

/** An area record as the pickers deliver it, or null. */
export function readArea(value: unknown): AreaSelection | null {
  if (!isObject(value)) return null;
  const { displayId, x, y, width, height, pixelWidth, pixelHeight } = value;
  if (![displayId, x, y, width, height].every(isFiniteNumber)) return null;
  return {
    displayId: displayId as number,
    x: x as number,
    y: y as number,
    width: width as number,
    height: height as number,
    ...(isFiniteNumber(pixelWidth) ? { pixelWidth } : {}),
    ...(isFiniteNumber(pixelHeight) ? { pixelHeight } : {}),
  };
}

/** The display with the pointer, else the main one, else the first; undefined without displays. */
export function pointerDisplayId(displays: readonly DisplayEntry[]): number | undefined {
  return (displays.find((d) => d.hasPointer) ?? displays.find((d) => d.isMain) ?? displays[0])?.id;
}

export function displayLabel(display: DisplayEntry, index: number): string {
  if (display.isBuiltin) return 'Built-in display';
  if (display.isMain) return 'Main display';
  return `Display ${index + 1}`;
}

/** The window with the stored application and title, else the first of that application. */
export function matchStoredWindow(windows: unknown, stored: StoredWindow | null): WindowEntry | undefined {
  if (!Array.isArray(windows) || stored === null) return undefined;
  const entries = windows as WindowEntry[];
  return (
    entries.find((w) => w.appName === stored.appName && w.title === stored.title) ??
    entries.find((w) => w.appName === stored.appName)
  );
}
