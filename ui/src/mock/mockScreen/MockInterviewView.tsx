import { isSpeechAvailable, type MockInterview, type MockLanguage } from "..";
import { MockRunning } from "./MockRunning";
import { MockSetup } from "./MockSetup";
import { MockWaiting } from "./MockWaiting";

export interface MockInterviewViewProps {
  mock: MockInterview;
  defaultLanguage: MockLanguage;
  /** The profile's résumé or job description is not blank. */
  hasProfile: boolean;
  /** Names of the answer libraries the profile enables. */
  knowledgeBaseNames: string[];
  onOpenSettings: () => void;
  onClose: () => void;
  /** Whether the platform can read aloud; asked of the web view unless given. */
  speechAvailable?: boolean;
}

/** The practice screen: whatever the controller's phase calls for. */
export function MockInterviewView({ speechAvailable = isSpeechAvailable(), ...props }: MockInterviewViewProps) {
  const { mock } = props;
  switch (mock.phase) {
    case "idle":
      return <MockSetup {...props} speechAvailable={speechAvailable} />;
    case "preparing":
    case "saving":
      return <MockWaiting mock={mock} />;
    default:
      return <MockRunning mock={mock} librariesEnabled={props.knowledgeBaseNames.length > 0} speechAvailable={speechAvailable} />;
  }
}
