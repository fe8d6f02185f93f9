import { useEffect, useRef, useState } from 'react';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Tabs } from '../../common/ui/tabs';
import { STICKER_EMOJI } from '../../edit_model/overlays/emoji_sticker';
import { draw_sticker, STICKERS } from '../../edit_model/overlays/stickers';
import { STICKER_IDS, type StickerId } from '../../edit_model/state/edit_state_types';
import { is_sticker_design, PROJECT_SET, STICKERS_NOTE, STICKERS_TITLE } from '../actions/sticker_pick';

type StickerTab = 'stickers' | 'emoji';
const TABS = [
  { id: 'stickers', label: 'Stickers' },
  { id: 'emoji', label: 'Emoji' },
] as const;
const SAMPLE_WIDTH = 92;
const SAMPLE_HEIGHT = 40;

export interface StickerPickerProps {
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
  /** The designs and emoji of the project's look, shown first. */
  readonly projectSet: readonly string[];
  /** A design id or an emoji. */
  readonly onPick: (entry: string) => void;
}

/** The designs and emoji to add at the playhead, the project's own set first. */
export function StickerPicker({ open, onOpenChange, projectSet, onPick }: StickerPickerProps) {
  const [tab, setTab] = useState<StickerTab>('stickers');
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="w-130" closeLabel="Close" data-sticker-picker="">
        <DialogHeader>
          <DialogTitle>{STICKERS_TITLE}</DialogTitle>
          <DialogDescription>{STICKERS_NOTE}</DialogDescription>
        </DialogHeader>
        {projectSet.length > 0 && (
          <section className="flex flex-col gap-2" aria-label={PROJECT_SET}>
            <h3 className="text-xs font-medium text-fg-muted">{PROJECT_SET}</h3>
            <EntryGrid entries={projectSet} onPick={onPick} />
          </section>
        )}
        <div className="flex flex-col gap-3">
          <Tabs label={STICKERS_TITLE} tabs={TABS} value={tab} onChange={setTab} className="border-b border-line" />
          <EntryGrid entries={tab === 'stickers' ? STICKER_IDS : STICKER_EMOJI} onPick={onPick} />
        </div>
      </DialogContent>
    </Dialog>
  );
}

function EntryGrid({ entries, onPick }: { readonly entries: readonly string[]; readonly onPick: (entry: string) => void }) {
  // Designs are wide (a subscribe button is 3.4 times its height); emoji are square.
  const designs = entries.some(is_sticker_design);
  return (
    <div className={designs ? 'grid grid-cols-4 gap-2' : 'grid grid-cols-8 gap-2'}>
      {entries.map((entry) => (
        <button
          key={entry}
          type="button"
          aria-label={is_sticker_design(entry) ? STICKERS[entry].label : entry}
          data-sticker-entry={entry}
          onClick={() => onPick(entry)}
          className="flex h-14 items-center justify-center rounded-md border border-line bg-hud transition-colors hover:border-primary focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
        >
          {is_sticker_design(entry) ? <StickerSample sticker={entry} /> : <span className="text-2xl leading-none">{entry}</span>}
        </button>
      ))}
    </div>
  );
}

/** A design drawn as the preview draws it, fitted into the tile. */
function StickerSample({ sticker }: { readonly sticker: StickerId }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const context = canvas.current?.getContext('2d');
    if (context === null || context === undefined) return;
    const scale = window.devicePixelRatio || 1;
    const look = STICKERS[sticker];
    const width = Math.min(SAMPLE_WIDTH - 8, (SAMPLE_HEIGHT - 8) * look.aspect);
    context.setTransform(scale, 0, 0, scale, (SAMPLE_WIDTH * scale) / 2, (SAMPLE_HEIGHT * scale) / 2);
    context.clearRect(-SAMPLE_WIDTH, -SAMPLE_HEIGHT, SAMPLE_WIDTH * 2, SAMPLE_HEIGHT * 2);
    draw_sticker(context, sticker, width, width / look.aspect, { fill: look.fill, textColor: look.textColor, stroke: 'transparent', strokeWidth: 0 });
  }, [sticker]);
  const scale = window.devicePixelRatio || 1;
  return <canvas ref={canvas} width={SAMPLE_WIDTH * scale} height={SAMPLE_HEIGHT * scale} style={{ width: SAMPLE_WIDTH, height: SAMPLE_HEIGHT }} aria-hidden />;
}
