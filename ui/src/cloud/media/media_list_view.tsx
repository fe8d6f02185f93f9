import { ImageIcon } from 'lucide-react';
import { useBackendQuery } from '../../common/cloud/backend_scope';
import type { MediaKind } from '../../common/media/media_kinds';
import { Button } from '../../common/ui/button';
import { EmptyState } from '../../common/ui/empty_state';
import { Spinner } from '../../common/ui/spinner';
import { media_card_line, read_media_items, type MediaItem } from './media_item';
import { MediaPreview } from './media_preview';
import { picker_empty_text } from './picker_model';

export interface MediaListViewProps {
  readonly view: 'recent' | 'all' | 'inUse';
  readonly kinds: readonly MediaKind[];
  readonly gifSearch: boolean;
  readonly onPick: (item: MediaItem) => void;
  readonly onUpload: () => void;
}

/** One list tab of the picker: the shelf's items of the kinds, each a button that picks it. */
export function MediaListView({ view, kinds, gifSearch, onPick, onUpload }: MediaListViewProps) {
  const answer = useBackendQuery('media:list', { kinds: [...kinds], view });
  if (answer === undefined) {
    return (
      <div className="flex justify-center py-10 text-fg-subtle">
        <Spinner size="lg" label="Loading media" />
      </div>
    );
  }
  const items = read_media_items(answer);
  if (items.length === 0) {
    const empty = picker_empty_text(view, gifSearch);
    return <EmptyState icon={<ImageIcon />} title={empty.title} body={empty.body} action={<Button onClick={onUpload}>Upload media</Button>} />;
  }
  return (
    <ul aria-label="Media" className="grid max-h-80 grid-cols-3 gap-3 overflow-y-auto p-0.5">
      {items.map((item) => (
        <li key={item.id}>
          <button type="button" onClick={() => onPick(item)} className="flex w-full flex-col overflow-hidden rounded-lg border border-line bg-surface text-left hover:ring-2 hover:ring-ring" data-media-item={item.id}>
            <span className="block aspect-video w-full bg-surface-sunken">
              <MediaPreview item={item} />
            </span>
            <span className="truncate px-2 pt-1.5 text-sm font-medium text-fg">{item.name}</span>
            <span className="truncate px-2 pb-1.5 text-xs text-fg-subtle">{media_card_line(item)}</span>
          </button>
        </li>
      ))}
    </ul>
  );
}
