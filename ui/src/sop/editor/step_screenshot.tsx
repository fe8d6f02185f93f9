import type { GuideImage, GuideRect } from '../../common/guide/guide_types';

const percent = (value: number, of: number) => `${(value / of) * 100}%`;

function box(rect: GuideRect, image: GuideImage) {
  return { left: percent(rect.x, image.width), top: percent(rect.y, image.height), width: percent(rect.width, image.width), height: percent(rect.height, image.height) };
}

/**
 * A guide picture (a step's screenshot, an image block) at its aspect ratio, with the target, the
 * suggested blurs and the click drawn over it; a double click opens it when `onOpen` is given.
 */
export function StepScreenshot({ image, address, target, onOpen }: { readonly image: GuideImage; readonly address: string | null; readonly target: GuideRect | undefined; readonly onOpen?: () => void }) {
  return (
    <div
      className="relative w-full overflow-hidden rounded-lg border border-line bg-surface-sunken"
      style={{ aspectRatio: `${image.width} / ${image.height}` }}
      onDoubleClick={onOpen}
      data-asset-id={image.assetId}
    >
      {address !== null && <img src={address} alt={image.alt ?? ''} className="absolute inset-0 size-full object-contain" draggable={false} />}
      {target !== undefined && <div className="pointer-events-none absolute rounded-sm border-2 border-primary" style={box(target, image)} />}
      {(image.suggestedRedactions ?? []).map((s) => (
        <div key={s.id} className="pointer-events-none absolute rounded-sm border-2 border-dashed border-warning bg-warning/20" style={box(s.rect, image)} />
      ))}
      {image.click !== undefined && (
        <div
          className="pointer-events-none absolute size-4 -translate-x-1/2 -translate-y-1/2 rounded-full border-2 border-white bg-primary shadow"
          style={{ left: percent(image.click.x, image.width), top: percent(image.click.y, image.height) }}
        />
      )}
    </div>
  );
}
