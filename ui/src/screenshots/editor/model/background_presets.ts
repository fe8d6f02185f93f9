import { stored_array } from '../../../common/json_text';
import type { SafeStorage } from '../../../common/safe_storage';
import type { ScreenshotBackground } from './document_types';
import { read_background } from './read_background';
import { is_record } from './read_values';

export const BACKGROUND_PRESETS_KEY = 'vantorix-screenshot-background-presets';
export const MAX_PRESETS = 24;
export const NAME_THE_PRESET = 'Name the preset first';
export const PRESETS_BLOCKED = 'Presets cannot be saved here (storage is blocked)';

const MAX_ID_LENGTH = 80;
const MAX_LABEL_LENGTH = 40;

export interface BackgroundPreset {
  readonly id: string;
  readonly label: string;
  readonly background: ScreenshotBackground;
  readonly createdAt: number;
}

export type PresetSaveResult = { readonly ok: true; readonly preset: BackgroundPreset } | { readonly ok: false; readonly message: string };

/** The presets in stored text: the first 24 usable entries with ids not seen before; none when unreadable. */
export function parse_background_presets(text: string | null): BackgroundPreset[] {
  const value = stored_array(text);
  const presets: BackgroundPreset[] = [];
  const seen = new Set<string>();
  for (const entry of value) {
    if (presets.length >= MAX_PRESETS) break;
    if (!is_record(entry) || typeof entry.id !== 'string' || typeof entry.label !== 'string') continue;
    const id = entry.id.slice(0, MAX_ID_LENGTH);
    const label = entry.label.trim().slice(0, MAX_LABEL_LENGTH);
    const background = read_background(entry.background);
    if (id === '' || label === '' || background === null || background.backdrop.kind === 'image' || seen.has(id)) continue;
    seen.add(id);
    presets.push({ id, label, background, createdAt: typeof entry.createdAt === 'number' ? entry.createdAt : 0 });
  }
  return presets;
}

/** A background as a preset keeps it: a picture of this editor alone gives way to its colour. */
function storable(background: ScreenshotBackground): ScreenshotBackground {
  if (background.backdrop.kind !== 'image') return background;
  return { ...background, backdrop: { kind: 'color', color: background.backdrop.color } };
}

export interface PresetStoreOptions {
  readonly storage: SafeStorage;
  readonly now?: () => number;
  readonly new_id?: () => string;
  /** Where other windows' changes of the stored key arrive; none in tests. */
  readonly events?: Pick<Window, 'addEventListener' | 'removeEventListener'> | null;
}

function random_preset_id(now: () => number): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `preset-${now()}`;
}

/** The stored background presets of one page, read once for each stored text. */
export class BackgroundPresetStore {
  private cached: { readonly text: string | null; readonly presets: BackgroundPreset[] } | null = null;
  private readonly watchers = new Set<() => void>();
  private readonly now: () => number;
  private readonly new_id: () => string;

  constructor(private readonly options: PresetStoreOptions) {
    this.now = options.now ?? Date.now;
    this.new_id = options.new_id ?? (() => random_preset_id(this.now));
  }

  read_background_presets(): readonly BackgroundPreset[] {
    const text = this.options.storage.text(BACKGROUND_PRESETS_KEY);
    if (this.cached === null || this.cached.text !== text) this.cached = { text, presets: parse_background_presets(text) };
    return this.cached.presets;
  }

  save_background_preset(name: string, background: ScreenshotBackground): PresetSaveResult {
    const label = name.trim().slice(0, MAX_LABEL_LENGTH);
    if (label === '') return { ok: false, message: NAME_THE_PRESET };
    const preset: BackgroundPreset = { id: this.new_id(), label, background: storable(background), createdAt: this.now() };
    const others = this.read_background_presets().filter((kept) => kept.label.toLowerCase() !== label.toLowerCase());
    const presets = [preset, ...others].slice(0, MAX_PRESETS);
    if (!this.options.storage.write(BACKGROUND_PRESETS_KEY, JSON.stringify(presets))) return { ok: false, message: PRESETS_BLOCKED };
    this.tell();
    return { ok: true, preset };
  }

  delete_background_preset(id: string): void {
    const presets = this.read_background_presets().filter((preset) => preset.id !== id);
    // A delete that cannot be stored leaves the preset; there is nothing to tell the user.
    this.options.storage.write(BACKGROUND_PRESETS_KEY, JSON.stringify(presets));
    this.tell();
  }

  /** Calls `watcher` after every save and delete here and every change from another window; returns the unsubscribe. */
  watch_background_presets(watcher: () => void): () => void {
    this.watchers.add(watcher);
    const on_storage = (event: Event) => {
      if ((event as StorageEvent).key === BACKGROUND_PRESETS_KEY || (event as StorageEvent).key === null) watcher();
    };
    this.options.events?.addEventListener('storage', on_storage);
    return () => {
      this.watchers.delete(watcher);
      this.options.events?.removeEventListener('storage', on_storage);
    };
  }

  private tell(): void {
    for (const watcher of [...this.watchers]) watcher();
  }
}
