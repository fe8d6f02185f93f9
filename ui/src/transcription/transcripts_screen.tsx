import { PageHeader } from '../common/ui/page_header';
import { LocalTranscriptsSection } from './local_transcripts_section';

/** The Transcripts screen: the transcripts of this computer's recordings. */
export function TranscriptsScreen() {
  return (
    <div className="flex min-h-0 flex-1 flex-col" data-screen="transcripts">
      <PageHeader title="Transcripts" description="Open a video to search its transcript and delete words to cut them." />
      <div className="min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto w-full max-w-content px-8 py-8">
          <LocalTranscriptsSection />
        </div>
      </div>
    </div>
  );
}
