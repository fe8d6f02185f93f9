import { Eye, EyeOff, Lock, LockOpen, Trash2 } from 'lucide-react';
import { type KeyboardEvent, type PointerEvent as ReactPointerEvent, useState } from 'react';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Tooltip } from '../../common/ui/tooltip';
import type { OverlayTrackView } from '../../edit_model/tracks/overlay_tracks';
import { NameField } from '../shell/name_field';
import { REORDER_THRESHOLD_PX } from './timeline_geometry';
import { useWindowDrag } from './use_window_drag';

const MAX_NAME_CHARS = 60;

export interface TrackHeaderProps {
  readonly track: OverlayTrackView;
  /** Where the track sits among the overlay tracks, 0 at the bottom. */
  readonly index: number;
  readonly count: number;
  readonly onRename: (name: string) => void;
  readonly onToggle: (flag: 'hidden' | 'locked') => void;
  readonly onReorder: (index: number) => void;
  readonly onDelete: () => void;
  readonly onOpenTool: () => void;
}

// The new place of a header dragged to `clientY`: the other headers whose middle lies below it.
function index_at(clientY: number, trackId: string): number {
  const headers = [...document.querySelectorAll<HTMLElement>('[data-track-header]')].filter((header) => header.dataset.trackHeader !== trackId);
  return headers.filter((header) => {
    const rect = header.getBoundingClientRect();
    return rect.top + rect.height / 2 > clientY;
  }).length;
}

/** The head of an overlay lane: its name (rename, reorder) and its show, lock and delete buttons. */
export function TrackHeader({ track, index, count, onRename, onToggle, onReorder, onDelete, onOpenTool }: TrackHeaderProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const [drag, setDrag] = useState<{ startY: number; moved: boolean; index: number } | null>(null);

  useWindowDrag(
    drag === null
      ? null
      : {
          move: (event) => {
            const moved = drag.moved || Math.abs(event.clientY - drag.startY) >= REORDER_THRESHOLD_PX;
            setDrag({ ...drag, moved, index: moved ? index_at(event.clientY, track.id) : drag.index });
          },
          end: () => {
            setDrag(null);
            if (drag.moved && drag.index !== index) onReorder(drag.index);
          },
          cancel: () => setDrag(null),
        },
  );

  const commit = () => {
    const name = draft?.trim() ?? '';
    setDraft(null);
    if (name !== '' && name !== track.name) onRename(name);
  };
  const onNameKey = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.key === 'F2') {
      event.preventDefault();
      setDraft(track.name);
    } else if (event.altKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      event.preventDefault();
      const next = Math.max(0, Math.min(count - 1, index + (event.key === 'ArrowUp' ? 1 : -1)));
      if (next !== index) onReorder(next);
    }
  };
  const press = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || (event.target as HTMLElement).closest('button,input') !== null) return;
    setDrag({ startY: event.clientY, moved: false, index });
  };

  return (
    <div
      className={cn('flex h-7 w-36 shrink-0 items-center gap-0.5 rounded-sm pr-0.5 pl-1', drag?.moved === true && 'bg-primary-soft')}
      data-track-header={track.id}
      onPointerDown={press}
    >
      {draft !== null ? (
        <NameField
          label="Track name"
          value={draft}
          maxLength={MAX_NAME_CHARS}
          onChange={setDraft}
          onCommit={commit}
          onCancel={() => setDraft(null)}
          className="h-6 min-w-0 flex-1 rounded-xs border border-primary bg-surface px-1 text-xs outline-none"
        />
      ) : (
        <button
          type="button"
          className="min-w-0 flex-1 cursor-grab truncate rounded-xs px-1 py-0.5 text-left text-xs font-medium text-fg-muted hover:bg-surface-hover hover:text-fg"
          title={track.name}
          onClick={onOpenTool}
          onDoubleClick={() => setDraft(track.name)}
          onKeyDown={onNameKey}
          data-track-name
        >
          {track.name}
        </button>
      )}
      <Tooltip content={track.hidden ? 'Show track' : 'Hide track'}>
        <Button variant="ghost" size="icon-xs" className="size-6" aria-label={track.hidden ? 'Show track' : 'Hide track'} onClick={() => onToggle('hidden')}>
          {track.hidden ? <EyeOff /> : <Eye />}
        </Button>
      </Tooltip>
      <Tooltip content={track.locked ? 'Unlock track' : 'Lock track'}>
        <Button variant="ghost" size="icon-xs" className="size-6" aria-label={track.locked ? 'Unlock track' : 'Lock track'} onClick={() => onToggle('locked')}>
          {track.locked ? <Lock /> : <LockOpen />}
        </Button>
      </Tooltip>
      <Tooltip content={track.locked ? 'Unlock the track to delete it' : 'Delete track'} forDisabled={track.locked}>
        <Button variant="ghost" size="icon-xs" className="size-6" aria-label="Delete track" disabled={track.locked} onClick={onDelete}>
          <Trash2 />
        </Button>
      </Tooltip>
    </div>
  );
}
