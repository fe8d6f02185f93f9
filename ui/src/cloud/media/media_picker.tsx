import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { LoadErrorBoundary } from '../../common/cloud/load_error_boundary';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import type { MediaKind } from '../../common/media/media_kinds';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Tabs } from '../../common/ui/tabs';
import { GifTab } from './gif_tab';
import type { GifFetch } from './gif_search';
import { KindFilter } from './kind_filter';
import type { MediaItem } from './media_item';
import { MediaListView } from './media_list_view';
import { PICKER_TAB_LABELS, type PickerTab, picker_list_args, picker_subtitle, picker_tabs, read_gif_search } from './picker_model';
import { UploadPanel, type UploadPanelProps } from './upload_panel';

export interface MediaPickerProps {
  readonly kinds: readonly MediaKind[];
  readonly title?: string | undefined;
  readonly firstTab?: PickerTab | undefined;
  readonly onPick: (item: MediaItem) => void;
  readonly onClose: () => void;
  /** Stand-ins for tests. */
  readonly io?: UploadPanelProps['io'];
  readonly fetchGifs?: GifFetch | undefined;
}

/** Chooses one item of the media shelf, or uploads or finds one, and hands it to the caller. */
export function MediaPicker({ kinds, title = 'Choose media', firstTab, onPick, onClose, io, fetchGifs }: MediaPickerProps) {
  const client = useBackendClient();
  // Skipped when GIFs are not allowed; a failed answer counts as GIF search off.
  const gifQuery = useOptionalQuery(kinds.includes('gif') ? client : null, 'media:gifSearch');
  const gifSearch = read_gif_search(gifQuery.status === 'answered' ? gifQuery.answer : null);
  const { tabs, first } = picker_tabs(kinds, gifSearch, firstTab);
  const [chosenTab, setTab] = useState<PickerTab | null>(null);
  // A GIF tab asked for before GIF search answered opens once it is known to be there.
  const tab = chosenTab !== null && tabs.includes(chosenTab) ? chosenTab : first;
  const [kind, setKind] = useState<MediaKind | 'any'>('any');
  const pick = (item: MediaItem) => {
    onPick(item);
    onClose();
  };

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent closeLabel="Close" className="w-180" data-media-picker>
        <DialogHeader>
          <DialogTitle>{title}</DialogTitle>
          <DialogDescription>{picker_subtitle(kinds)}</DialogDescription>
        </DialogHeader>
        <div className="flex items-center gap-3">
          <Tabs label="Media" tabs={tabs.map((id) => ({ id, label: PICKER_TAB_LABELS[id] }))} value={tab} onChange={setTab} className="flex-1" />
          {kinds.length > 1 && (tab === 'recent' || tab === 'all' || tab === 'inUse') && (
            <KindFilter kinds={kinds} value={kind} onChange={setKind} />
          )}
        </div>
        <LoadErrorBoundary what="your media">
          {tab === 'upload' ? (
            <UploadPanel kinds={kinds} io={io} onUploaded={() => setTab('recent')} />
          ) : tab === 'gifs' && gifSearch.enabled ? (
            <GifTab apiKey={gifSearch.apiKey} onPick={pick} fetchGifs={fetchGifs} />
          ) : tab !== 'gifs' ? (
            <MediaListView {...picker_list_args(tab, kinds, kind)} view={tab} gifSearch={gifSearch.enabled} onPick={pick} onUpload={() => setTab('upload')} />
          ) : null}
        </LoadErrorBoundary>
      </DialogContent>
    </Dialog>
  );
}
