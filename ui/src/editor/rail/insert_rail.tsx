import { AudioLines, ChevronsLeft, ChevronsRight, Film, Image, Keyboard, Mic, MousePointerClick, Music, Shapes, Smile, Sticker, Type } from 'lucide-react';
import type { ComponentType } from 'react';
import { cn } from '../../common/ui/cn';
import { Tooltip } from '../../common/ui/tooltip';
import { insert_drag_type } from '../timeline/insert_drag';
import { INSERT_TILES, type InsertTileId, is_draggable, RAIL_FOOTER, shown_tile } from './insert_tiles';

const ICONS: Readonly<Record<InsertTileId, ComponentType<{ className?: string }>>> = {
  text: Type,
  objects: Shapes,
  clicks: MousePointerClick,
  keys: Keyboard,
  stickers: Sticker,
  gifs: Smile,
  'sound-effects': AudioLines,
  'audio-tracks': Music,
  'ai-voice': Mic,
  pictures: Image,
  'video-overlays': Film,
};

/** "Insert": tiles that add an item at the playhead, or by dragging them onto the preview or the timeline. */
export function InsertRail({ collapsed, onCollapsedChange, onInsert, opened }: { readonly collapsed: boolean; readonly onCollapsedChange: (collapsed: boolean) => void; readonly onInsert: (tile: InsertTileId) => void; readonly opened: ReadonlySet<InsertTileId> }) {
  return (
    <aside aria-label="Insert" className={cn('flex shrink-0 flex-col border-r border-line bg-surface', collapsed ? 'w-12' : 'w-52')} data-insert-rail>
      <header className="flex h-10 items-center justify-between px-3">
        {!collapsed && <h2 className="text-xs font-semibold tracking-wide text-fg-subtle uppercase">Insert</h2>}
        <button
          type="button"
          aria-label={collapsed ? 'Expand Insert' : 'Collapse Insert'}
          onClick={() => onCollapsedChange(!collapsed)}
          className="flex size-6 items-center justify-center rounded-sm text-fg-subtle hover:bg-surface-hover hover:text-fg"
        >
          {collapsed ? <ChevronsRight className="size-4" /> : <ChevronsLeft className="size-4" />}
        </button>
      </header>
      <div className={cn('grid min-h-0 flex-1 content-start gap-1.5 overflow-y-auto px-2 pb-2', collapsed ? 'grid-cols-1' : 'grid-cols-2')}>
        {INSERT_TILES.map((tile) => {
          const Icon = ICONS[tile.id];
          const shown = shown_tile(tile, opened);
          const draggable = tile.ready && is_draggable(tile.id);
          return (
            <Tooltip key={tile.id} content={shown.hint} side="right" forDisabled={!shown.available} wrapClassName="flex w-full">
              <button
                type="button"
                aria-label={shown.label}
                disabled={!shown.available}
                draggable={draggable}
                onDragStart={(event) => {
                  if (!is_draggable(tile.id)) return;
                  event.dataTransfer.setData(insert_drag_type(tile.id), tile.id);
                  event.dataTransfer.setData('text/plain', tile.label);
                  event.dataTransfer.effectAllowed = 'copy';
                }}
                onClick={() => onInsert(tile.id)}
                className={cn(
                  'relative flex w-full flex-col items-center justify-center gap-1 rounded-md border border-line bg-surface-sunken text-fg-muted transition-colors',
                  collapsed ? 'h-9' : 'h-16 px-1',
                  shown.available ? 'hover:border-line-strong hover:bg-surface-hover hover:text-fg' : 'opacity-60',
                )}
                data-insert-tile={tile.id}
              >
                <Icon className="size-4" />
                {!collapsed && <span className="max-w-full truncate text-2xs font-medium">{tile.label}</span>}
                {!collapsed && !shown.available && (
                  <span className="absolute top-1 right-1 rounded-xs bg-neutral-soft px-1 text-[9px] leading-3 font-semibold text-neutral-soft-fg">Soon</span>
                )}
              </button>
            </Tooltip>
          );
        })}
      </div>
      {!collapsed && <p className="border-t border-line px-3 py-2 text-2xs text-fg-subtle">{RAIL_FOOTER}</p>}
    </aside>
  );
}
