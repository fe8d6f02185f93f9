import { MEDIA_KIND_INFO, type MediaKind } from '../../common/media/media_kinds';

export type PickerTab = 'recent' | 'all' | 'inUse' | 'upload' | 'gifs';

export const PICKER_TAB_LABELS: Readonly<Record<PickerTab, string>> = { recent: 'Recent', all: 'All media', inUse: 'In use', upload: 'Upload', gifs: 'GIFs' };

/** GIF search as the backend offers it: on with a key, else off. */
export type GifSearchState = { readonly enabled: true; readonly apiKey: string } | { readonly enabled: false };

export function read_gif_search(answer: unknown): GifSearchState {
  if (typeof answer !== 'object' || answer === null) return { enabled: false };
  const { enabled, apiKey } = answer as Record<string, unknown>;
  return enabled === true && typeof apiKey === 'string' && apiKey !== '' ? { enabled: true, apiKey } : { enabled: false };
}

/** The picker's tabs in order, and the one it opens on: a GIF tab that cannot be offered falls back to Recent. */
export function picker_tabs(kinds: readonly MediaKind[], gifSearch: GifSearchState, requested: PickerTab = 'recent'): { readonly tabs: readonly PickerTab[]; readonly first: PickerTab } {
  const gifs = kinds.includes('gif') && gifSearch.enabled;
  const tabs: PickerTab[] = ['recent', 'all', 'inUse', 'upload', ...(gifs ? (['gifs'] as const) : [])];
  return { tabs, first: tabs.includes(requested) ? requested : 'recent' };
}

/** "Pictures, GIFs, video clips and audio": the first kind capitalised and GIFs always. */
export function kinds_phrase(kinds: readonly MediaKind[]): string {
  const words = kinds.map((kind, index) => {
    const plural = MEDIA_KIND_INFO[kind].plural;
    return index === 0 || kind === 'gif' ? plural : plural.toLowerCase();
  });
  return words.length < 2 ? (words[0] ?? '') : `${words.slice(0, -1).join(', ')} and ${words[words.length - 1]}`;
}

export function picker_subtitle(kinds: readonly MediaKind[]): string {
  return `${kinds_phrase(kinds)} from your library. Uploads are saved to the library's Media.`;
}

/** The arguments of `media:list` for a list tab: its view and the kinds, narrowed by the kind filter. */
export function picker_list_args(tab: 'recent' | 'all' | 'inUse', kinds: readonly MediaKind[], chosen: MediaKind | 'any'): { readonly view: string; readonly kinds: readonly MediaKind[] } {
  return { view: tab, kinds: chosen === 'any' ? kinds : [chosen] };
}

export function picker_empty_text(tab: 'recent' | 'all' | 'inUse', gifSearch: boolean): { readonly title: string; readonly body: string } {
  return {
    title: tab === 'inUse' ? 'Nothing here is used in a project yet' : 'No media yet',
    body: `Upload pictures, GIFs, clips or audio${gifSearch ? ', or find a GIF' : ''}`,
  };
}
