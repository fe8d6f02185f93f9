import { annotation_space_mapping } from '../../common/guide/annotation_space';
import { ocr_redaction_suggestions } from '../../common/guide/ocr_redactions';
import type { RenderedPicture } from '../../common/guide/guide_image_services';
import type { GuideDocument, GuideImage, RedactionSuggestion, StepBlock } from '../../common/guide/guide_types';
import { rerender_block_image, type EditorImages, written_rendering } from './editor_images';
import type { GuideEditSession } from './editor_session';
import type { RecognizedLine } from './sop_editor_backend';
import { undo_blur, with_blur_marks, without_suggestions } from '../../common/guide/step_blurs';
import { block_image, set_block_image, step_of } from '../../common/guide/step_edits';

/** A rendering of the screenshot editor with the document it was drawn from. */
export interface AppliedEdit extends RenderedPicture {
  readonly document: unknown;
}

/**
 * The picture changes of the editor, on a step's screenshot or an image block's image: each marks
 * the block busy while its picture is drawn and written, then replaces the block's image in the
 * document as it is by then. Each rejects when the picture could not be read, drawn or written;
 * the caller tells the user.
 */
export function editor_image_actions(session: GuideEditSession, images: EditorImages, recognize: (picture: Blob) => Promise<readonly RecognizedLine[]>) {
  const picture_of = (blockId: string): { readonly document: GuideDocument; readonly image: GuideImage } | null => {
    const document = session.state.document;
    const image = document === null ? null : block_image(document, blockId);
    return document === null || image === null ? null : { document, image };
  };
  const while_busy = async (blockId: string, work: (document: GuideDocument, image: GuideImage) => Promise<GuideImage>) => {
    const found = picture_of(blockId);
    if (found === null) return;
    session.set_busy(blockId);
    try {
      const next = await work(found.document, found.image);
      if (next !== found.image) session.edit((document) => set_block_image(document, blockId, next));
    } finally {
      session.set_busy(null);
    }
  };

  return {
    blur: (blockId: string, chosen: readonly RedactionSuggestion[]) =>
      while_busy(blockId, async (document, image) => {
        const rendered = await rerender_block_image(document, image, with_blur_marks(image, chosen), images);
        return without_suggestions(rendered, new Set(chosen.map((s) => s.id)));
      }),
    undo: (blockId: string, markId: string) =>
      while_busy(blockId, async (document, image) => {
        const undone = undo_blur(image, markId);
        return undone.kind === 'source' ? undone.image : rerender_block_image(document, image, undone.document, images);
      }),
    /**
     * Reads the text of the picture as it is shown and suggests blurring what looks private;
     * resolves with the number of suggestions now on the block.
     */
    find_private_text: async (blockId: string): Promise<number> => {
      let found = 0;
      await while_busy(blockId, async (_document, image) => {
        const lines = await recognize(await images.read(image.assetId));
        const known = new Set((image.suggestedRedactions ?? []).map((s) => JSON.stringify(s.rect)));
        const fresh = ocr_redaction_suggestions(lines, { idPrefix: `ocr-${Date.now().toString(36)}` }).filter((s) => !known.has(JSON.stringify(s.rect)));
        const suggestions = [...(image.suggestedRedactions ?? []), ...fresh];
        found = suggestions.length;
        return suggestions.length === 0 ? image : { ...image, suggestedRedactions: suggestions };
      });
      return found;
    },
    dismiss: (blockId: string, suggestion: RedactionSuggestion) => {
      const found = picture_of(blockId);
      if (found !== null) session.edit((document) => set_block_image(document, blockId, without_suggestions(found.image, new Set([suggestion.id]))));
    },
    /** The screenshot editor's result as the step's image; the target's rectangle follows the new geometry. */
    apply: async (stepId: string, edit: AppliedEdit) => {
      const found = picture_of(stepId);
      if (found === null) return;
      const { document, image } = found;
      const next = await written_rendering(document, image, edit.document, edit, images);
      const source = edit.document as { width?: number; height?: number };
      const mapping = annotation_space_mapping(image.annotations ?? null, edit.document, source.width ?? image.width, source.height ?? image.height);
      session.edit((latest) => {
        const changed = set_block_image(latest, stepId, next);
        const target = step_of(changed, stepId)?.target;
        if (target?.rect === undefined) return changed;
        const rect = mapping.rect(target.rect);
        const { rect: _old, ...rest } = target;
        return {
          ...changed,
          blocks: changed.blocks.map((b) => (b.id === stepId && b.kind === 'step' ? ({ ...b, target: rect === null ? rest : { ...rest, rect } } satisfies StepBlock) : b)),
        };
      });
    },
  };
}
