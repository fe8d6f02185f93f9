import { Film, Plus, Star, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { join_web_address } from '../../common/cloud/web_address';
import { error_text } from '../../common/error_text';
import type { GuideBlock, GuideDocument } from '../../common/guide/guide_types';
import { insert_video_block, set_main_video } from '../../common/guide/new_blocks';
import { Button } from '../../common/ui/button';
import { Popover, PopoverContent, PopoverTrigger } from '../../common/ui/popover';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { read_video_choices, type VideoChoice, video_length } from './video_choices';

type VideoBlock = Extract<GuideBlock, { kind: 'video' }>;

export interface VideoSectionProps {
  readonly document: GuideDocument;
  readonly edit: (change: (document: GuideDocument) => GuideDocument) => void;
  /** The account's videos, through the guide proxy; absent where the guide cannot show one. */
  readonly videoChoices?: (() => Promise<unknown>) | undefined;
  /** The web application's address, for the videos' share addresses. */
  readonly webUrl: string | null;
}

const CHOICES_FAILED = 'Your videos could not be listed';

/** The guide's videos: its main video and the others, removed here or added from the account's videos. */
export function VideoSection({ document, edit, videoChoices, webUrl }: VideoSectionProps) {
  const [choices, setChoices] = useState<readonly VideoChoice[] | null>(null);
  const [open, setOpen] = useState(false);
  const videos = document.blocks.filter((block): block is VideoBlock => block.kind === 'video');
  const main = document.blocks[0]?.kind === 'video' ? document.blocks[0].id : null;
  const titles = new Map((choices ?? []).map((choice) => [choice.videoId, choice.title]));
  if (videos.length === 0 && videoChoices === undefined) return null;

  const load = () => {
    setChoices(null);
    videoChoices?.().then(
      (reply) => setChoices(read_video_choices(reply)),
      (error: unknown) => {
        setChoices([]);
        toast.error(CHOICES_FAILED, { description: error_text(error, '') || undefined });
      },
    );
  };
  const options = (choice: VideoChoice) => ({
    videoId: choice.videoId,
    ...(choice.sharePath === null || webUrl === null ? {} : { shareUrl: join_web_address(webUrl, choice.sharePath) }),
  });
  const add = (choice: VideoChoice, asMain: boolean) => {
    edit((current) => (asMain ? set_main_video(current, options(choice)) : insert_video_block(current, options(choice))));
    setOpen(false);
  };

  return (
    <section className="flex flex-col gap-2 rounded-xl border border-line bg-surface p-4 shadow-xs" aria-label="Videos" data-video-section>
      <div className="flex items-center gap-2">
        <Film className="size-4 text-fg-muted" />
        <h2 className="flex-1 text-sm font-semibold text-fg">Videos</h2>
        {videoChoices !== undefined && (
          <Popover
            open={open}
            onOpenChange={(next) => {
              setOpen(next);
              if (next) load();
            }}
          >
            <PopoverTrigger asChild>
              <Button size="xs" variant="outline">
                <Plus /> Add a video
              </Button>
            </PopoverTrigger>
            <PopoverContent className="flex w-80 flex-col gap-1 p-2" data-video-choices>
              {choices === null ? (
                <Spinner size="sm" label="Listing your videos" />
              ) : choices.length === 0 ? (
                <p className="px-2 py-1 text-sm text-fg-subtle">No videos on Vantorix yet.</p>
              ) : (
                choices.map((choice) => (
                  <div key={choice.videoId} className="flex items-center gap-2 rounded-md px-2 py-1.5 hover:bg-surface-hover" data-video-choice={choice.videoId}>
                    <span className="min-w-0 flex-1 truncate text-sm text-fg">{choice.title}</span>
                    <span className="text-xs text-fg-subtle">{video_length(choice.durationMs)}</span>
                    <Button size="icon-xs" variant="ghost" title="Show it as the main video" aria-label={`Main video: ${choice.title}`} onClick={() => add(choice, true)}>
                      <Star />
                    </Button>
                    <Button size="icon-xs" variant="ghost" title="Add it after the steps" aria-label={`Add ${choice.title}`} onClick={() => add(choice, false)}>
                      <Plus />
                    </Button>
                  </div>
                ))
              )}
            </PopoverContent>
          </Popover>
        )}
      </div>
      {videos.length === 0 ? (
        <p className="text-sm text-fg-subtle">No video yet. A main video plays above the steps.</p>
      ) : (
        <ul className="flex flex-col gap-1">
          {videos.map((block) => (
            <li key={block.id} className="flex items-center gap-2 text-sm" data-video-block={block.id}>
              <span className="min-w-0 flex-1 truncate text-fg">
                {block.id === main && <span className="mr-2 rounded bg-primary/10 px-1.5 py-0.5 text-xs font-medium text-primary">Main</span>}
                {titles.get(block.video.videoId ?? '') ?? block.caption ?? block.video.videoId ?? block.video.shareUrl ?? 'Video'}
              </span>
              <Button
                size="icon-xs"
                variant="ghost"
                aria-label="Remove the video"
                title="Remove the video"
                onClick={() => edit((current) => ({ ...current, blocks: current.blocks.filter((b) => b.id !== block.id) }))}
              >
                <Trash2 />
              </Button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
