import { useEffect, useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { open_reply_address } from '../../common/cloud/host_adapter';
import { backend_error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { Input } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { app_config } from '../../desktop/app_config';
import { clean_gif_query, GIF_PAGE_SIZE, type GifFetch, type GifPage, type GifResult, has_next_gif_page, search_gifs } from './gif_search';
import { read_media_item, type MediaItem } from './media_item';

const TYPING_PAUSE_MS = 350;
const SAVE_FAILED = "The GIF couldn't be saved.";
const GIPHY_SITE = 'https://giphy.com';

type Answer = { readonly key: string; readonly page: GifPage | { readonly error: string } };

export interface GifTabProps {
  readonly apiKey: string;
  readonly onPick: (item: MediaItem) => void;
  /** GIPHY's answer, for tests; the window's fetch otherwise. */
  readonly fetchGifs?: GifFetch | undefined;
}

/** Search (or trending) on GIPHY; choosing a GIF saves it on the shelf and picks it. */
export function GifTab({ apiKey, onPick, fetchGifs }: GifTabProps) {
  const client = useBackendClient();
  const { host } = useCloud();
  const [typed, setTyped] = useState('');
  const [query, setQuery] = useState('');
  const [offset, setOffset] = useState(0);
  const [answer, setAnswer] = useState<Answer | null>(null);
  const [saving, setSaving] = useState<string | null>(null);

  useEffect(() => {
    const timer = setTimeout(() => {
      const cleaned = clean_gif_query(typed);
      setQuery((current) => {
        if (current !== cleaned) setOffset(0);
        return cleaned;
      });
    }, TYPING_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [typed]);

  const key = `${query}\u0000${offset}`;
  useEffect(() => {
    let live = true;
    const fetcher: GifFetch = fetchGifs ?? ((url, init) => fetch(url, init));
    void search_gifs(fetcher, app_config.giphy, apiKey, query, offset).then((page) => live && setAnswer({ key, page }));
    return () => {
      live = false;
    };
  }, [apiKey, query, offset, key, fetchGifs]);

  const choose = (gif: GifResult) => {
    if (saving !== null) return;
    setSaving(gif.id);
    client.action('media:saveGif', { gifId: gif.id }).then(
      (saved) => {
        setSaving(null);
        const item = read_media_item(saved);
        if (item === null) toast.error(SAVE_FAILED);
        else onPick(item);
      },
      (error: unknown) => {
        setSaving(null);
        toast.error(backend_error_text(error, SAVE_FAILED));
      },
    );
  };

  const shown = answer !== null && answer.key === key ? answer.page : null;
  return (
    <div className="flex flex-col gap-3" data-gif-tab>
      <Input type="search" aria-label="Search GIPHY" placeholder="Search GIPHY" maxLength={50} value={typed} onChange={(event) => setTyped(event.target.value)} />
      {shown === null ? (
        <div className="flex justify-center py-10 text-fg-subtle">
          <Spinner size="lg" label="Loading GIFs" />
        </div>
      ) : 'error' in shown ? (
        <p role="status" className="py-10 text-center text-sm text-fg-subtle">
          {shown.error}
        </p>
      ) : (
        <ul aria-label="GIFs" className="grid max-h-80 grid-cols-4 gap-2 overflow-y-auto">
          {shown.gifs.map((gif) => (
            <li key={gif.id}>
              <button
                type="button"
                disabled={saving !== null}
                onClick={() => choose(gif)}
                aria-label={gif.title}
                className="relative block aspect-square w-full overflow-hidden rounded-md bg-surface-sunken hover:ring-2 hover:ring-ring disabled:opacity-60"
              >
                <img src={gif.previewUrl} alt="" referrerPolicy="no-referrer" className="size-full object-cover" />
                {saving === gif.id && <Spinner size="md" className="absolute inset-0 m-auto" />}
              </button>
            </li>
          ))}
        </ul>
      )}
      <div className="flex items-center gap-2">
        <Button size="sm" disabled={offset === 0} onClick={() => setOffset(Math.max(0, offset - GIF_PAGE_SIZE))}>
          Previous
        </Button>
        <Button size="sm" disabled={shown === null || 'error' in shown || !has_next_gif_page(offset, shown.total)} onClick={() => setOffset(offset + GIF_PAGE_SIZE)}>
          Next
        </Button>
        <button type="button" className="ml-auto text-xs font-medium text-fg-subtle underline-offset-2 hover:underline" onClick={() => open_reply_address(host, GIPHY_SITE)}>
          Powered by GIPHY
        </button>
      </div>
    </div>
  );
}
