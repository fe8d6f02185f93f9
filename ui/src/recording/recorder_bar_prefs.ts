import type { AreaSelection } from '../desktop/desktop_api';
import {
  type CaptureSource,
  type DisplayEntry,
  pointerDisplayId,
  readArea,
  type StoredWindow,
  type WindowEntry,
} from './capture_targets';

export type SourceKind = 'display' | 'window' | 'area';

/** What the bar keeps between runs under "vantorix-recorder-bar". */
export interface RecorderBarPrefs {
  readonly sourceKind: SourceKind;
  readonly displayId?: number;
  readonly area?: AreaSelection;
  readonly window: StoredWindow | null;
  /** null: no camera; the empty text: the default camera; else a camera's device id */
  readonly cameraId: string | null;
  /** "off": no microphone; the empty text: the default one; else a microphone's id */
  readonly micId: string;
  readonly systemAudio: boolean;
  readonly clickHighlights: boolean;
  readonly prompter: boolean;
}

export const RECORDER_BAR_KEY = 'vantorix-recorder-bar';

export const DEFAULT_RECORDER_BAR_PREFS: RecorderBarPrefs = {
  sourceKind: 'display',
  window: null,
  cameraId: null,
  micId: '',
  systemAudio: false,
  clickHighlights: true,
  prompter: false,
};

function storedObject(text: string | null): Record<string, unknown> | null {
  if (text === null) return {};
  try {
    const parsed: unknown = JSON.parse(text);
    return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)
      ? (parsed as Record<string, unknown>)
      : null;
  } catch {
    return null;
  }
}

/**
 * The stored preferences over their defaults, normalised; a text that does not parse gives the
 * defaults. The teleprompter stays off unless its feature is on.
 */
export function loadRecorderBarPrefs(text: string | null, teleprompterFeature: boolean): RecorderBarPrefs {
  const stored = storedObject(text);
  if (stored === null) return DEFAULT_RECORDER_BAR_PREFS;
  const d = DEFAULT_RECORDER_BAR_PREFS;
  const storedWindow = stored['window'];
  const window =
    typeof storedWindow === 'object' && storedWindow !== null && typeof (storedWindow as StoredWindow).appName === 'string'
      ? {
          appName: (storedWindow as StoredWindow).appName,
          title: String((storedWindow as { title?: unknown }).title ?? ''),
        }
      : null;
  const kind = stored['sourceKind'];
  const sourceKind: SourceKind = kind === 'area' ? 'area' : kind === 'window' && window !== null ? 'window' : 'display';
  const displayId = stored['displayId'];
  const area = readArea(stored['area']);
  const cameraId = stored['cameraId'];
  const micId = stored['micId'];
  return {
    sourceKind,
    ...(typeof displayId === 'number' && Number.isFinite(displayId) ? { displayId } : {}),
    ...(area !== null ? { area } : {}),
    window,
    cameraId: typeof cameraId === 'string' ? cameraId : d.cameraId,
    micId: typeof micId === 'string' ? micId : d.micId,
    systemAudio: typeof stored['systemAudio'] === 'boolean' ? stored['systemAudio'] : d.systemAudio,
    clickHighlights: stored['clickHighlights'] !== false,
    prompter: stored['prompter'] === true && teleprompterFeature,
  };
}

export type ResolvedSource =
  | { readonly ok: true; readonly source: CaptureSource | null; readonly title: string }
  | { readonly ok: false; readonly message: string };

export const CHOOSE_A_WINDOW = 'Choose a window to record';
export const SELECT_AN_AREA = 'Select an area to record';

/** The source and title of a recording from the bar's choice. */
export function resolveRecordSource(
  prefs: Pick<RecorderBarPrefs, 'sourceKind' | 'displayId' | 'area'>,
  chosenWindow: WindowEntry | null,
  displays: readonly DisplayEntry[],
): ResolvedSource {
  if (prefs.sourceKind === 'window') {
    if (chosenWindow === null) return { ok: false, message: CHOOSE_A_WINDOW };
    return { ok: true, source: { kind: 'window', windowId: chosenWindow.id }, title: `${chosenWindow.appName} recording` };
  }
  if (prefs.sourceKind === 'area') {
    if (prefs.area === undefined) return { ok: false, message: SELECT_AN_AREA };
    return { ok: true, source: { kind: 'area', ...prefs.area }, title: 'Area recording' };
  }
  const displayId = prefs.displayId ?? pointerDisplayId(displays);
  return {
    ok: true,
    source: displayId === undefined ? null : { kind: 'display', displayId },
    title: 'Screen recording',
  };
}
