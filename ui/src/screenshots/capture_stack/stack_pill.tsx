import { Layers } from 'lucide-react';
import { type PointerEvent as ReactPointerEvent, useRef } from 'react';
import { cn } from '../../common/ui/cn';
import { Tooltip } from '../../common/ui/tooltip';
import { EXPAND_TRAVEL, pill_label } from './stack_model';

/** The collapsed stack: a small button with the number of cards; a click or an upward drag expands it. */
export function StackPill({ count, pulsing, onExpand }: { readonly count: number; readonly pulsing: boolean; readonly onExpand: () => void }) {
  const down = useRef<number | null>(null);
  const expanded = useRef(false);
  const onPointerDown = (event: ReactPointerEvent) => {
    down.current = event.clientY;
    expanded.current = false;
    // The pill is 20 px high: the drag that expands it leaves it, and soon the window too.
    event.currentTarget.setPointerCapture?.(event.pointerId);
  };
  const onPointerMove = (event: ReactPointerEvent) => {
    if (down.current === null || expanded.current) return;
    if (down.current - event.clientY > EXPAND_TRAVEL) {
      expanded.current = true;
      onExpand();
    }
  };
  return (
    <div className="flex h-screen w-screen items-center justify-center">
      <Tooltip content="Show the captures">
        <button
          type="button"
          aria-label={pill_label(count)}
          data-stack-pill=""
          onPointerDown={onPointerDown}
          onPointerMove={onPointerMove}
          onPointerUp={() => {
            down.current = null;
          }}
          onClick={() => !expanded.current && onExpand()}
          className={cn(
            'flex h-5 w-11 items-center justify-center gap-1 rounded-full border border-line bg-surface text-fg shadow-menu [&_svg]:size-3',
            pulsing && 'animate-pulse ring-2 ring-primary',
          )}
        >
          <Layers aria-hidden />
          <span className="rounded-full bg-primary px-1 text-[10px] leading-3.5 font-semibold text-primary-fg">{count}</span>
        </button>
      </Tooltip>
    </div>
  );
}
