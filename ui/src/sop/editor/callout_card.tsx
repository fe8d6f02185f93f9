import { ArrowDown, ArrowUp, Trash2 } from 'lucide-react';
import { callout_heading, type CalloutBlock } from '../../common/guide/guide_callout';
import type { CalloutTone } from '../../common/guide/guide_types';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { InlineText } from './inline_text';

const TONE_LOOKS: Readonly<Record<CalloutTone, string>> = {
  tip: 'border-primary bg-primary-soft',
  note: 'border-line-strong bg-surface-sunken',
  warning: 'border-warning bg-warning-soft',
  danger: 'border-danger bg-danger-soft',
  success: 'border-success-soft-fg bg-success-soft',
};

export interface CalloutCardProps {
  readonly block: CalloutBlock;
  readonly isFirst: boolean;
  readonly isLast: boolean;
  readonly move: (by: -1 | 1) => void;
  readonly remove: () => void;
}

/** A callout between the steps, drawn as the exports draw it: its heading, then its text. */
export function CalloutCard({ block, isFirst, isLast, move, remove }: CalloutCardProps) {
  return (
    <li className={cn('flex items-center gap-3 rounded-xl border border-l-4 px-5 py-3', TONE_LOOKS[block.tone])} data-callout-id={block.id} data-tone={block.tone}>
      <p className="min-w-0 flex-1 text-base text-fg">
        <strong className="font-semibold">{callout_heading(block)}</strong> <InlineText text={block.text} />
      </p>
      <div className="flex shrink-0 items-center gap-1">
        <Button size="icon-xs" variant="ghost" aria-label="Move up" title="Move up" disabled={isFirst} onClick={() => move(-1)}>
          <ArrowUp />
        </Button>
        <Button size="icon-xs" variant="ghost" aria-label="Move down" title="Move down" disabled={isLast} onClick={() => move(1)}>
          <ArrowDown />
        </Button>
        <Button size="icon-xs" variant="ghost" aria-label="Delete callout" title="Delete callout" onClick={remove}>
          <Trash2 />
        </Button>
      </div>
    </li>
  );
}
