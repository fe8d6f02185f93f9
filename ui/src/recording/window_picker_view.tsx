import { AppWindow, RefreshCw } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { error_text } from '../common/error_text';
import { Button } from '../common/ui/button';
import { cn } from '../common/ui/cn';
import { Spinner } from '../common/ui/spinner';
import { file_url } from '../desktop/file_url';
import { useWindowServices } from '../desktop/window_context';
import { readWindows, type WindowEntry } from './capture_targets';

const WINDOW_SELECTED = 'window-selected';
const NO_WINDOWS = 'No windows to record. Open the app you want to record, then refresh.';
const LIST_FAILED = 'Could not list windows';
/** The id of the one entry a Wayland desktop offers: the window picked in the desktop's own chooser. */
const WINDOW_CHOSEN_AT_START = 0;
const CHOOSER_LABEL = 'Choose a window…';
const CHOOSER_HINT = "The desktop's window chooser opens when the recording starts";

interface PickerList {
  readonly loading: boolean;
  readonly loaded: boolean;
  readonly windows: readonly WindowEntry[];
  readonly error: string | null;
}

function WindowCard({ entry, thumbnail, onChoose }: { readonly entry: WindowEntry; readonly thumbnail: string | null; readonly onChoose: () => void }) {
  const [broken, setBroken] = useState(false);
  const isChooser = entry.id === WINDOW_CHOSEN_AT_START;
  return (
    <button
      type="button"
      data-window-card={entry.id}
      onClick={onChoose}
      className={cn(
        'group flex min-w-0 flex-col gap-2.5 rounded-xl border border-line bg-surface p-2.5 text-left shadow-xs transition-colors',
        'hover:border-primary hover:bg-primary-soft focus-visible:border-primary focus-visible:outline-none focus-visible:ring-3 focus-visible:ring-ring',
      )}
    >
      <div className="flex aspect-video w-full items-center justify-center overflow-hidden rounded-lg bg-surface-sunken">
        {thumbnail !== null && !broken ? (
          <img src={thumbnail} alt="" draggable={false} onError={() => setBroken(true)} className="h-full w-full object-contain" />
        ) : (
          <AppWindow className="size-8 text-fg-faint" aria-hidden />
        )}
      </div>
      <div className="flex min-w-0 flex-col px-0.5 pb-0.5">
        <span className="truncate text-sm font-semibold text-fg">{isChooser ? CHOOSER_LABEL : entry.appName}</span>
        <span className="truncate text-xs text-fg-subtle">
          {isChooser ? CHOOSER_HINT : `${entry.title === '' ? 'Untitled window' : entry.title} · ${entry.width}×${entry.height}`}
        </span>
      </div>
    </button>
  );
}

export function WindowCardGrid({
  list,
  thumbnail,
  onChoose,
}: {
  readonly list: PickerList;
  readonly thumbnail: (entry: WindowEntry) => string | null;
  readonly onChoose: (entry: WindowEntry) => void;
}) {
  if (!list.loaded) {
    return (
      <div className="flex flex-1 items-center justify-center text-fg-subtle">
        <Spinner size="lg" label="Loading windows" />
      </div>
    );
  }
  if (list.windows.length === 0) {
    return (
      <div className="flex flex-1 flex-col items-center justify-center gap-3 px-8 text-center">
        <div className="flex size-11 items-center justify-center rounded-full bg-surface-sunken text-fg-subtle">
          <AppWindow className="size-5" aria-hidden />
        </div>
        <p className="max-w-sm text-sm text-fg-subtle">{NO_WINDOWS}</p>
      </div>
    );
  }
  return (
    <div data-window-grid="" className="grid grid-cols-2 gap-3 min-[880px]:grid-cols-3">
      {list.windows.map((entry) => (
        <WindowCard key={entry.id} entry={entry} thumbnail={thumbnail(entry)} onChoose={() => onChoose(entry)} />
      ))}
    </div>
  );
}

/** The window picker: the windows of other applications as cards with previews; a card is the choice. */
export function WindowPickerView() {
  const { desktop_api: api, bridge } = useWindowServices();
  const [list, setList] = useState<PickerList>({ loading: true, loaded: false, windows: [], error: null });
  const live = useRef(true);

  const refresh = useCallback(() => {
    setList((current) => ({ ...current, loading: true, error: null }));
    api.listWindows().then(
      (reply) => {
        if (live.current) setList({ loading: false, loaded: true, windows: readWindows(reply) ?? [], error: null });
      },
      (error: unknown) => {
        if (live.current) setList({ loading: false, loaded: true, windows: [], error: error_text(error, LIST_FAILED) });
      },
    );
  }, [api]);

  useEffect(() => {
    live.current = true;
    refresh();
    return () => {
      live.current = false;
    };
  }, [refresh]);

  const choose = (entry: WindowEntry) => {
    void bridge
      .emit(WINDOW_SELECTED, entry)
      .catch(() => undefined)
      .then(() => bridge.shell.closeWindow())
      .catch(() => undefined);
  };

  return (
    <div data-view="WindowPickerView" className="flex h-full flex-col bg-canvas text-fg">
      <header className="flex items-start justify-between gap-4 border-b border-line bg-surface px-6 py-4">
        <div className="flex min-w-0 flex-col gap-0.5">
          <h1 className="text-lg font-semibold">Choose a window to record</h1>
          <p className="text-sm text-fg-subtle">Only this window is recorded, even when other windows cover it.</p>
        </div>
        <Button size="sm" onClick={refresh} disabled={list.loading}>
          <RefreshCw className={cn(list.loading && 'animate-spin')} aria-hidden />
          Refresh
        </Button>
      </header>
      <main className="flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto px-6 py-5">
        {list.error !== null && (
          <p role="alert" className="rounded-md bg-danger-soft px-3 py-2 text-sm text-danger-soft-fg">
            {list.error}
          </p>
        )}
        <WindowCardGrid list={list} thumbnail={(entry) => file_url(bridge, entry.thumbnail)} onChoose={choose} />
      </main>
    </div>
  );
}
