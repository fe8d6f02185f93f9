import { ArrowDown, ArrowUp, Trash2 } from 'lucide-react';
import type { ReactNode } from 'react';
import type { BlockFields } from '../../common/guide/block_fields';
import type { GuideBlock } from '../../common/guide/guide_types';
import { Button } from '../../common/ui/button';

/** Where a block stands in the guide, and what moves or deletes it. */
export interface BlockPlace {
  readonly isFirst: boolean;
  readonly isLast: boolean;
  readonly move: (by: -1 | 1) => void;
  /** Asks first, then deletes. */
  readonly remove: () => void;
}

/** What a card of a block between the steps is given: the block, its place, and its field edits. */
export interface BlockCardProps<Kind extends GuideBlock['kind']> {
  readonly block: Extract<GuideBlock, { kind: Kind }>;
  readonly place: BlockPlace;
  readonly change: (fields: BlockFields) => void;
}

export interface BlockControlsProps {
  readonly place: BlockPlace;
  /** The delete button's name ("Delete step", "Delete callout" …). */
  readonly removeLabel: string;
  /** Choices of the block's own, before the buttons (a callout's tone, a header's level). */
  readonly children?: ReactNode;
}

/** The buttons every block of the guide has: one place up, one down (among all blocks), delete. */
export function BlockControls({ place, removeLabel, children }: BlockControlsProps) {
  const { isFirst, isLast, move, remove } = place;
  return (
    <div className="flex shrink-0 items-center gap-1">
      {children}
      <Button size="icon-xs" variant="ghost" aria-label="Move up" title="Move up" disabled={isFirst} onClick={() => move(-1)}>
        <ArrowUp />
      </Button>
      <Button size="icon-xs" variant="ghost" aria-label="Move down" title="Move down" disabled={isLast} onClick={() => move(1)}>
        <ArrowDown />
      </Button>
      <Button size="icon-xs" variant="ghost" aria-label={removeLabel} title={removeLabel} onClick={remove}>
        <Trash2 />
      </Button>
    </div>
  );
}
