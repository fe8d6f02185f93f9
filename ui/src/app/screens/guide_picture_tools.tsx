import { Button } from '../../common/ui/button';
import { normalize_screenshot_document, open_picture, render_screenshot_file } from '../../screenshots/editor/render/screenshot_renderer';
import { ScreenshotEditor } from '../../screenshots/editor/view/screenshot_editor';
import type { RenderedPicture } from '../../common/guide/guide_image_services';
import type { AnnotatorProps, PictureTools } from '../../sop/editor/sop_editor';

const NOT_RENDERED = 'The screenshot could not be drawn';

/** The screenshot editor's renderer as the review uses it: an annotation document drawn onto a picture, as PNG. */
export async function render_guide_picture(picture: Blob, annotations: unknown): Promise<RenderedPicture> {
  const opened = await open_picture(picture);
  try {
    const document = normalize_screenshot_document(annotations, { width: opened.width, height: opened.height });
    if (document === null) throw new Error(NOT_RENDERED);
    const { blob, width, height } = await render_screenshot_file(opened, document, { format: 'png' });
    return { blob, width, height };
  } finally {
    opened.close();
  }
}

/** The screenshot editor over the guide editor, applying its result to the step. */
function ReviewAnnotator({ picture, initialDocument, title, doneLabel, onApply, onClose }: AnnotatorProps) {
  return (
    <div className="fixed inset-0 z-50 flex flex-col bg-canvas" role="dialog" aria-label={title}>
      <div className="flex h-11 shrink-0 items-center gap-3 border-b border-line bg-surface px-4">
        <h2 className="min-w-0 flex-1 truncate text-sm font-semibold text-fg">{title}</h2>
        <Button variant="ghost" size="sm" onClick={onClose}>
          Cancel
        </Button>
      </div>
      <div className="min-h-0 flex-1">
        <ScreenshotEditor
          picture={picture}
          initialDocument={initialDocument}
          title={title}
          chrome="desktop"
          doneLabel={doneLabel}
          actions={{
            done: async (current) => {
              const edit = await current;
              await onApply({ blob: edit.blob, width: edit.width, height: edit.height, document: edit.document });
            },
            close: onClose,
          }}
        />
      </div>
    </div>
  );
}

/** The screenshots feature's renderer and editor, as the guide editor draws with them. */
export const GUIDE_PICTURE_TOOLS: PictureTools = { render: render_guide_picture, annotator: (props) => <ReviewAnnotator {...props} /> };
