import { type RefObject, useEffect, useRef } from 'react';
import { cn } from '../../common/ui/cn';
import { useDeferredWork } from '../shell/deferred_work_context';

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

/**
 * Draws a tile's preview once per key into a picture shown by the tile's image. A picture rather
 * than a canvas on the page: the engine copies every canvas it shows again whenever it repaints
 * or rebuilds the page's layers, which a playing preview makes it do often. The picture is set on
 * the element itself, so that a late encoding never renders the panel again. Its address lives
 * until the next picture replaces it or the tile goes. The tile is drawn on a canvas kept in
 * memory: it is only read back, and a canvas of the graphics processor costs a slow set-up where
 * that processor is emulated.
 */
function useTilePicture(image: RefObject<HTMLImageElement | null>, draw: ThemeTileProps['draw'], drawKey: string): void {
  const latest = useRef(draw);
  latest.current = draw;
  const shown = useRef<string | null>(null);
  // Tiles are drawn once the preview shows, one at a time between frames, not in one long task.
  const defer = useDeferredWork();
  useEffect(() => {
    let current = true;
    const cancel = defer(() => {
      const canvas = document.createElement('canvas');
      canvas.width = TILE.width;
      canvas.height = TILE.height;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      if (context === null) return;
      latest.current(context, TILE.width, TILE.height);
      canvas.toBlob((blob) => {
        if (!current || blob === null || image.current === null) return;
        if (shown.current !== null) URL.revokeObjectURL(shown.current);
        shown.current = URL.createObjectURL(blob);
        image.current.src = shown.current;
      }, 'image/png');
    });
    return () => {
      current = false;
      cancel();
    };
  }, [image, drawKey, defer]);
  useEffect(
    () => () => {
      if (shown.current !== null) URL.revokeObjectURL(shown.current);
    },
    [],
  );
}

/** One theme of a theme grid: its preview and its name, pressed while chosen. */
export function ThemeTile({ theme, label, selected, onChoose, draw, drawKey, kind }: ThemeTileProps) {
  const image = useRef<HTMLImageElement>(null);
  useTilePicture(image, draw, drawKey);
  return (
    <button
      type="button"
      aria-label={`${label} theme`}
      aria-pressed={selected}
      onClick={onChoose}
      className={cn('flex flex-col gap-1 rounded-md p-1 text-left hover:bg-surface-hover', selected && 'bg-primary-soft ring-2 ring-primary')}
      {...{ [`data-${kind}-theme`]: theme }}
    >
      <img ref={image} alt="" draggable={false} width={TILE.width} height={TILE.height} className="aspect-video w-full rounded-sm" />
      <span className="truncate px-0.5 text-2xs font-medium text-fg-muted">{label}</span>
    </button>
  );
}
