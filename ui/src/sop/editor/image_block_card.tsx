import { guide_limits } from '../../common/guide/guide_limits';
import { type BlurActions, BlurChips } from './blur_chips';
import { BlockControls, type BlockCardProps } from './block_controls';
import { EditableText } from './editable_text';
import { StepScreenshot } from './step_screenshot';

export interface ImageBlockCardProps extends BlockCardProps<'image'> {
  readonly address: string | null;
  readonly busy: boolean;
  readonly blurs: BlurActions;
}

/** A picture between the steps, at its aspect ratio, with its suggested blurs and its caption edited in place. */
export function ImageBlockCard({ block, address, busy, blurs, place, change }: ImageBlockCardProps) {
  return (
    <li className="flex items-start gap-3 rounded-xl border border-line bg-surface p-5 shadow-xs" data-block-id={block.id} data-block-kind="image">
      <figure className="flex min-w-0 flex-1 flex-col gap-2">
        <StepScreenshot image={block.image} address={address} target={undefined} />
        <BlurChips image={block.image} busy={busy} actions={blurs} />
        <figcaption>
          <EditableText
            value={block.caption ?? ''}
            label="Image caption"
            placeholder="Add a caption"
            maxLength={guide_limits.caption}
            className="text-sm text-fg-muted"
            onCommit={(caption) => change({ caption })}
          />
        </figcaption>
      </figure>
      <BlockControls place={place} removeLabel="Delete image" />
    </li>
  );
}
