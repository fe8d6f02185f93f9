import { useEffect, useRef } from 'react';
import { cn } from '../../common/ui/cn';

const TILE = { width: 480, height: 270 } as const;

export interface ThemeTileProps {
  readonly theme: string;
  readonly label: string;
  readonly selected: boolean;
  readonly onChoose: () => void;
  /** Draws the tile's 480 × 270 preview; drawn again whenever `drawKey` changes. */
  readonly draw: (context: CanvasRenderingContext2D, width: number, height: number) => void;
  readonly drawKey: string;
  /** The attribute that names the tile's theme for tests and styles. */
  readonly kind: 'title' | 'thumbnail';
}

/** One theme of a theme grid: its preview canvas and its name, pressed while chosen. */
export function ThemeTile({ theme, label, selected, onChoose, draw, drawKey, kind }: ThemeTileProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const latest = useRef(draw);
  latest.current = draw;
  useEffect(() => {
    const context = canvas.current?.getContext('2d');
    if (context !== null && context !== undefined) latest.current(context, TILE.width, TILE.height);
  }, [drawKey]);
  return (
    <button
      type="button"
      aria-label={`${label} theme`}
      aria-pressed={selected}
      onClick={onChoose}
      className={cn('flex flex-col gap-1 rounded-md p-1 text-left hover:bg-surface-hover', selected && 'bg-primary-soft ring-2 ring-primary')}
      {...{ [`data-${kind}-theme`]: theme }}
    >
      <canvas ref={canvas} width={TILE.width} height={TILE.height} className="aspect-video w-full rounded-sm" />
      <span className="truncate px-0.5 text-2xs font-medium text-fg-muted">{label}</span>
    </button>
  );
}
